// The board and the panel in headless Chromium over the DevTools protocol,
// against the live program: a trip driven from the panel page, the board
// page's picture against the desktop board's, a wrong token, 20 viewers, the
// panel page's layout on a phone and its controls during the lamp test.
import { execSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const boardUrl = process.env.BOARD_URL;
const panelUrl = process.env.PANEL_URL;
const origin = new URL(boardUrl).origin;
const Timeout = 10000;
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}`);
  if (!ok) failures += 1;
};

const profile = mkdtempSync(join(tmpdir(), 'soratobi-chromium-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  '--force-device-scale-factor=1'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args, headless: true, protocolTimeout: 30000 });

// The program's state as an overlay reads it, from a page of the server's own.
async function state(page) {
  return page.evaluate((o) => new Promise((resolve, reject) => {
    const ws = new WebSocket(o.replace('http', 'ws') + '/ws?role=state');
    ws.onmessage = (e) => { const m = JSON.parse(e.data); if (m.type === 'state') { ws.close(); resolve(m); } };
    ws.onerror = () => reject(new Error('no state'));
  }), origin);
}
const button = (page, caption) => page.waitForFunction(
  (c) => [...document.querySelectorAll('button')].find((b) => b.textContent === c), {}, caption);
async function press(page, caption) {
  await page.waitForFunction((c) => { const b = [...document.querySelectorAll('button')].find((x) => x.textContent === c); return b && !b.disabled; },
    { timeout: Timeout }, caption);
  await (await button(page, caption)).click();
}
// The decoded pixels of the board page's picture (RGBA).
async function picture(page) {
  await page.waitForFunction(() => Number(document.body.dataset.frames || 0) > 0, { timeout: Timeout });
  return page.evaluate(() => {
    const img = document.getElementById('board');
    const c = document.createElement('canvas');
    c.width = img.naturalWidth; c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  });
}

try {
  // A trip from the phone's panel: route 120 section 1, リセット, データ送り.
  const panel = await browser.newPage();
  await panel.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await panel.goto(panelUrl);
  for (const key of ['系統', '1', '2', '0', '区間', '1']) await press(panel, key);
  check((await panel.$eval('#entered', (e) => e.textContent)) === '120-1', 'the entered digits are shown');
  await press(panel, 'リセット');
  await press(panel, 'データ送り');
  await panel.waitForFunction(() => document.getElementById('stop').textContent.includes('2/'), { timeout: Timeout });
  const atStop = await state(panel);
  check(atStop.route === '120' && atStop.section === 1 && atStop.stop === 2, `the program is at stop 2 (${atStop.stop})`);

  // The board page at x1 against the desktop board, pixel for pixel.
  const viewer = await browser.newPage();
  await viewer.bringToFront();
  await viewer.setViewport({ width: 800, height: 300 });
  await viewer.goto(boardUrl + '?scale=1');
  await new Promise((r) => setTimeout(r, 500)); // both sides past the step's repaint
  const shown = await picture(viewer);
  execSync(process.env.GRAB);
  const grab = readFileSync(join(process.env.WORK, 'grab.rgba'));
  let differ = 0;
  let inside = 0;
  for (let y = 0; y < shown.height; ++y) {
    for (let x = 0; x < shown.width; ++x) {
      // The rounded corners are the window manager's business: the board's own pixels only.
      const corner = (x < 7 || x >= shown.width - 7) && (y < 7 || y >= shown.height - 7);
      if (corner) continue;
      const i = (y * shown.width + x) * 4;
      inside += 1;
      if (shown.data[i] !== grab[i] || shown.data[i + 1] !== grab[i + 1] || shown.data[i + 2] !== grab[i + 2]) differ += 1;
    }
  }
  check(grab.length === shown.width * shown.height * 4 && differ === 0,
    `x1 equals the desktop board (${shown.width}x${shown.height}, ${differ} of ${inside} pixels differ)`);

  // x2: the board drawn at twice the density, as the frames carry it.
  await viewer.goto(boardUrl + '?scale=2');
  const twice = await picture(viewer);
  check(twice.width === shown.width * 2 && twice.height === shown.height * 2, `x2 is drawn at twice the size (${twice.width}x${twice.height})`);

  // A transparent background outside the board's shape.
  await viewer.goto(boardUrl + '?bg=transparent');
  const clear = await picture(viewer);
  const alpha = (x, y) => clear.data[(y * clear.width + x) * 4 + 3];
  check(alpha(0, 0) === 0 && alpha(clear.width - 1, clear.height - 1) === 0 && alpha(clear.width >> 1, clear.height >> 1) === 255,
    'transparent outside the shape, opaque inside');

  // A wrong token is refused and changes nothing.
  const wrong = panelUrl.replace(/token=[0-9a-f]+/, 'token=0123456789abcdef0123456789abcdef');
  const refused = await viewer.goto(wrong);
  check(refused.status() === 403, `a wrong token's page is 403 (${refused.status()})`);
  const closedReason = await viewer.evaluate((o) => new Promise((resolve) => {
    const ws = new WebSocket(o.replace('http', 'ws') + '/ws?role=panel&token=0123456789abcdef0123456789abcdef');
    ws.onopen = () => ws.send(JSON.stringify({ type: 'press', action: 'step-forward' }));
    ws.onclose = (e) => resolve(e.reason);
  }), origin);
  check(closedReason.startsWith('403'), `a wrong token's WebSocket is closed (${closedReason})`);
  check((await state(panel)).stop === 2, 'nothing changed');

  // 20 viewers see one change: frames of the server's own page around them.
  const wall = await browser.newPage();
  await wall.bringToFront();
  await wall.setViewport({ width: 1500, height: 2600 });
  await wall.goto(boardUrl + '?fps=1');
  await wall.evaluate((url) => {
    document.body.innerHTML = '';
    document.body.style.overflow = 'auto';
    for (let i = 0; i < 20; ++i) {
      const f = document.createElement('iframe');
      f.src = url; f.width = 720; f.height = 240;
      document.body.appendChild(f);
    }
  }, boardUrl + '?fps=30');
  const frameCounts = () => wall.evaluate(() => [...document.querySelectorAll('iframe')].map(
    (f) => Number((f.contentDocument && f.contentDocument.body && f.contentDocument.body.dataset.frames) || 0)));
  const waitFor = async (ok) => {
    let counts = [];
    for (let t = 0; t < Timeout; t += 200) {
      counts = await frameCounts();
      if (ok(counts)) return true;
      await new Promise((r) => setTimeout(r, 200));
    }
    console.log(`frames seen: ${counts}`);
    return false;
  };
  check(await waitFor((c) => c.length === 20 && c.every((n) => n > 0)), '20 viewers have a picture');
  const before = await frameCounts();
  await panel.bringToFront();
  await press(panel, 'データ送り');
  check(await waitFor((c) => c.every((n, i) => n > before[i])), '20 viewers see the step');
  await wall.bringToFront();
  check((await state(panel)).stop === 3, 'the program is at stop 3');

  // The panel page on a phone, upright and on its side: every control a
  // touch target of 44 CSS px or more, all of them on the screen without
  // scrolling and none over another, with the desktop panel's captions.
  const captions = ['7', '8', '9', '4', '5', '6', '1', '2', '3', '0', '系統', '区間', 'リセット',
    'データ戻し', 'データ送り', '戻し', '送り', '■', '表示消去', '深夜料金', 'OFF', 'ON1', 'ON2'];
  for (const [name, width, height] of [['upright', 390, 844], ['on its side', 844, 390]]) {
    const phone = await browser.newPage();
    await phone.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await phone.goto(panelUrl);
    await button(phone, 'リセット');
    const layout = await phone.evaluate(() => ({
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      boxes: [...document.querySelectorAll('button')].map((b) => {
        const r = b.getBoundingClientRect();
        return { caption: b.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      }),
    }));
    const boxes = layout.boxes;
    check(JSON.stringify(boxes.map((b) => b.caption)) === JSON.stringify(captions),
      `${name}: the desktop's captions in its keypad's order (${boxes.map((b) => b.caption).join(' ')})`);
    const small = boxes.filter((b) => b.right - b.left < 44 || b.bottom - b.top < 44);
    check(small.length === 0, `${name}: every button 44 px or more (${small.map((b) => b.caption)})`);
    const off = boxes.filter((b) => b.left < 0 || b.top < 0 || b.right > width || b.bottom > height);
    check(off.length === 0 && layout.scroll[0] <= width && layout.scroll[1] <= height,
      `${name}: all on the screen, no scrolling (${off.map((b) => b.caption)}; page ${layout.scroll})`);
    const over = [];
    boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => {
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) over.push(`${a.caption}/${b.caption}`);
    }));
    check(over.length === 0, `${name}: no button over another (${over})`);
    await phone.close();
  }

  // During the lamp test every control is disabled, and looks it.
  const look = () => panel.evaluate(() => [...document.querySelectorAll('button')].map((b) => ({
    caption: b.textContent, disabled: b.disabled, colour: getComputedStyle(b).color })));
  const enabledLook = (await look()).find((b) => b.caption === 'リセット');
  await panel.bringToFront();
  for (const key of ['系統', '1', '2', '0', '区間', '1']) await press(panel, key);
  check((await panel.$eval('#entered', (e) => e.textContent)) === '120-1', 'the entered digits are shown again');
  await press(panel, 'リセット');
  await panel.waitForFunction(() => document.getElementById('stop').textContent.includes('系統選別中'), { timeout: Timeout });
  const during = await look();
  check(during.every((b) => b.disabled && b.colour !== enabledLook.colour),
    `during the lamp test every button is disabled and greyed (${during.filter((b) => !b.disabled || b.colour === enabledLook.colour).map((b) => b.caption)})`);
  await panel.waitForFunction(() => !document.getElementById('stop').textContent.includes('系統選別中'), { timeout: 30000 });
  check((await look()).find((b) => b.caption === 'リセット').disabled === false, 'after it, リセット is taken again');
} catch (e) {
  console.log(`FAIL: ${e.stack || e}`);
  failures += 1;
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
