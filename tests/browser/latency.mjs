// How soon a tap on the phone's panel shows: from a click on データ送り (or
// データ戻し) on the panel page to the new frame shown on a /board page in the
// same browser, over loopback; the desktop board has painted before the
// frame leaves it. Prints the median of 20 and writes it as JSON to
// $LATENCY_OUT when set.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const profile = mkdtempSync(join(tmpdir(), 'soratobi-chromium-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
  '--disable-backgrounding-occluded-windows'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args, headless: true, protocolTimeout: 30000 });
let code = 0;
try {
  const board = await browser.newPage();
  await board.goto(process.env.BOARD_URL + '?fps=60');
  await board.waitForFunction(() => Number(document.body.dataset.frames || 0) > 0);
  const panel = await browser.newPage();
  await panel.goto(process.env.PANEL_URL);
  const click = (caption) => panel.evaluate((c) => {
    const b = [...document.querySelectorAll('button')].find((x) => x.textContent === c);
    b.click();
    return performance.timeOrigin + performance.now();
  }, caption);
  await panel.waitForFunction(() => [...document.querySelectorAll('button')].some((b) => b.textContent === 'リセット' && !b.disabled), { timeout: 10000 });
  for (const key of ['系統', '1', '2', '0', '区間', '1', 'リセット']) await click(key);
  await panel.waitForFunction(() => document.getElementById('stop').textContent.includes('1/'), { timeout: 10000 });
  await board.bringToFront();
  const times = [];
  for (let i = 0; i < 20; ++i) {
    await new Promise((r) => setTimeout(r, 150));
    const before = await board.evaluate(() => Number(document.body.dataset.frames || 0));
    const at = await click(i % 2 === 0 ? 'データ送り' : 'データ戻し');
    await board.waitForFunction((n) => Number(document.body.dataset.frames || 0) > n, { timeout: 10000, polling: 'mutation' }, before);
    const shown = await board.evaluate(() => performance.timeOrigin + Number(document.body.dataset.shownAt));
    times.push(shown - at);
  }
  times.sort((a, b) => a - b);
  const median = (times[9] + times[10]) / 2;
  console.log(`tap to the new frame shown: median ${median.toFixed(1)} ms of 20 (${times[0].toFixed(1)} to ${times[19].toFixed(1)})`);
  if (process.env.LATENCY_OUT) writeFileSync(process.env.LATENCY_OUT, JSON.stringify({ tapToFrameMs: times, medianMs: median }));
} catch (e) {
  console.log(`FAIL: ${e.stack || e}`);
  code = 1;
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(code);
