<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>CliText</name>
    <message>
        <source>Announcement files (tp.csv): one announcement a line, with its link and
chime flags.</source>
        <translation>案内放送ファイル (tp.csv): 1 行に一つの放送と、その連動とチャイムのフラグ。</translation>
    </message>
    <message>
        <source>load as Reset does; the entries as JSON</source>
        <translation>リセットと同じに読み込み、項目を JSON で</translation>
    </message>
    <message>
        <source>cannot write %1: %2; left alone</source>
        <translation>%1 に書けません: %2。そのままにしました</translation>
    </message>
    <message>
        <source>cannot write %1: %2; %3</source>
        <translation>%1 に書けません: %2。%3</translation>
    </message>
    <message>
        <source>the file is unchanged</source>
        <translation>ファイルは変わっていません</translation>
    </message>
    <message>
        <source>nothing was written</source>
        <translation>何も書いていません</translation>
    </message>
    <message>
        <source>cannot write standard output: %1</source>
        <translation>標準出力に書けません: %1</translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation>使い方: %1</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>余分な引数です: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>不明なオプションです: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 given twice</source>
        <translation>%1 が 2 回指定されています</translation>
    </message>
    <message>
        <source>%1 needs %2</source>
        <translation>%1 には %2 が要ります</translation>
    </message>
    <message>
        <source>missing %1</source>
        <translation>%1 がありません</translation>
    </message>
    <message>
        <source>missing %1 %2</source>
        <translation>%1 %2 がありません</translation>
    </message>
    <message>
        <source>usage: soratobi-cli %1 VERB ...

%2

%3
&quot;soratobi-cli %1 VERB --help&quot; explains one verb.
</source>
        <translation>使い方: soratobi-cli %1 VERB ...

%2

%3
&quot;soratobi-cli %1 VERB --help&quot; で各動詞を説明します。
</translation>
    </message>
    <message>
        <source>unknown %1 verb &apos;%2&apos;
%3</source>
        <translation>%1 に動詞 &apos;%2&apos; はありません
%3</translation>
    </message>
    <message>
        <source>usage: %1

%2
</source>
        <translation>使い方: %1

%2
</translation>
    </message>
    <message>
        <source>usage: soratobi-cli COMMAND VERB ARGUMENTS...

Converts and inspects the files of the soratobi fare board simulator.

</source>
        <translation>使い方: soratobi-cli COMMAND VERB ARGUMENTS...

運賃表示器シミュレーター ソラトビのファイルを変換し、中身を調べます。

</translation>
    </message>
    <message>
        <source>  help [COMMAND [VERB]]               this text, or a command&apos;s or verb&apos;s help

  -h, --help     this text; after a command or verb, its help
  -v, --version  the version

An input named &quot;-&quot; is standard input, &quot;-o -&quot; writes to standard output.
JSON is indented by two spaces, its keys in the order the verb&apos;s help gives.

&quot;tape&quot; and &quot;announcement&quot; are the same command.
Exit status: 0 success; 1 the input was read but does not make what was asked
(route load, tape dump, gtfs; the output says why); 2 bad usage, or an input
that cannot be read or used.
Messages are in Japanese when LC_ALL, LC_MESSAGES or LANG (the first set)
names a Japanese locale, else in English.
</source>
        <translation>  help [COMMAND [VERB]]               この説明か、コマンドや動詞の説明

  -h, --help     この説明。コマンドや動詞の後ならその説明
  -v, --version  バージョン

&quot;-&quot; という入力は標準入力、&quot;-o -&quot; は標準出力に書きます。
JSON は 2 字下げで、キーは動詞の説明の順です。

&quot;tape&quot; と &quot;announcement&quot; は同じコマンドです。
終了コード: 0 成功、1 入力は読めたが求めたものにならない (route load、
tape dump、gtfs。出力が理由を示します)、2 使い方の誤りか、読めないか
使えない入力。
メッセージは LC_ALL、LC_MESSAGES、LANG (設定された最初のもの) が日本語の
ロケールなら日本語、それ以外は英語です。
</translation>
    </message>
    <message>
        <source>no help for &apos;%1&apos;</source>
        <translation>&apos;%1&apos; の説明はありません</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;
%2</source>
        <translation>不明なコマンドです: &apos;%1&apos;
%2</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
    <message>
        <source>%1: %2 %3 claimed, %4 whole %5 present</source>
        <translation>%1: レコード数は %2%3 とあるのに、完全なレコードは %4%5 です</translation>
    </message>
    <message>
        <source>record</source>
        <translation>件</translation>
    </message>
    <message>
        <source>records</source>
        <translation>件</translation>
    </message>
    <message>
        <source>%1: more than %2 bytes after the last record</source>
        <translation>%1: 最後のレコードの後に %2 バイトより多くあります</translation>
    </message>
    <message>
        <source>%1: %2 %3 after the last record</source>
        <translation>%1: 最後のレコードの後に %2 %3 あります</translation>
    </message>
    <message>
        <source>byte</source>
        <translation>バイト</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>バイト</translation>
    </message>
    <message>
        <source>--section needs a number, not &apos;%1&apos;</source>
        <translation>--section には数を指定してください: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>route CSV</source>
        <translation>路線の CSV</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>Route fare files (.hy3): one record per stop with its name, its ticket
number and 150 fares.</source>
        <translation>運賃ファイル (.hy3): 停留所ごとに一つのレコードで、名前、整理券番号、150 の運
賃。</translation>
    </message>
    <message>
        <source>every record as JSON</source>
        <translation>全レコードを JSON で</translation>
    </message>
    <message>
        <source>Prints the record count and every record the count claims, as JSON: keys
&quot;count&quot;, &quot;stops&quot;; each stop &quot;name&quot;, &quot;ticketNo&quot;, &quot;fares&quot; (150 values).
Records past the end of a short file are listed empty, as Reset reads them.
A file that does not look whole is still listed; stderr says
&quot;N records claimed, K whole records present&quot; or &quot;B bytes after the last
record&quot;. FILE &quot;-&quot; is standard input.</source>
        <translation>レコード数と、その数だけのレコードを JSON で出力します: キー &quot;count&quot;、
&quot;stops&quot;。各停留所は &quot;name&quot;、&quot;ticketNo&quot;、&quot;fares&quot; (150 の値)。短いファイルの終わ
りより後のレコードは、リセットが読むのと同じに空で出ます。完全でないように見え
るファイルも出力し、標準エラーにそう書きます (レコード数と完全なレコードの数、
または最後のレコードの後のバイト数)。FILE が &quot;-&quot; なら標準入力。</translation>
    </message>
    <message>
        <source>the section entered on the panel (1 to 300)</source>
        <translation>操作盤で入れる区間 (1 から 300)</translation>
    </message>
    <message>
        <source>load as Reset does; the table as JSON</source>
        <translation>リセットと同じに読み込み、表を JSON で</translation>
    </message>
    <message>
        <source>every record as a row of UTF-8 CSV</source>
        <translation>全レコードを UTF-8 の CSV の行で</translation>
    </message>
    <message>
        <source>Prints every record the count claims as a row of UTF-8 CSV: the name, the
ticket number and the 150 fares, after one comment line. route build turns
the CSV back into the same file. Like route dump, stderr says when the file
does not look whole. FILE &quot;-&quot; is standard input.</source>
        <translation>レコード数だけのレコードを、1 行のコメントの後に UTF-8 の CSV の行で出力しま
す: 名前、整理券番号、150 の運賃。route build でこの CSV から同じファイルに戻
せます。route dump と同じく、完全でないように見えるファイルは標準エラーにそう
書きます。FILE が &quot;-&quot; なら標準入力。</translation>
    </message>
    <message>
        <source>the file to write; &quot;-&quot; writes to standard output</source>
        <translation>書き出すファイル。&quot;-&quot; なら標準出力</translation>
    </message>
    <message>
        <source>a route fare file from UTF-8 CSV</source>
        <translation>UTF-8 の CSV から運賃ファイルを</translation>
    </message>
    <message>
        <source>Writes a route fare file from a spreadsheet saved as CSV UTF-8: one row
per stop (name, ticket number, up to 150 fares; missing ones are 0), at
most 301 rows; lines starting with # are comments; quoted fields may hold
commas, quotes and line breaks. The first row that cannot be stored is
reported with its line and nothing is written. IN &quot;-&quot; is standard input.</source>
        <translation>CSV UTF-8 で保存した表から運賃ファイルを書きます: 停留所ごとに 1 行 (名前、整
理券番号、最大 150 の運賃。ないものは 0)、最大 301 行。# で始まる行はコメン
ト。引用符で囲んだ欄にはコンマ、引用符、改行を入れられます。保存できない最初の
行はその行番号とともに示し、何も書きません。IN が &quot;-&quot; なら標準入力。</translation>
    </message>
    <message>
        <source>%1 must be an array of %2 objects</source>
        <translation>%1 は %2 個のオブジェクトの配列にしてください</translation>
    </message>
    <message>
        <source>%1[%2] must be an object</source>
        <translation>%1[%2] はオブジェクトにしてください</translation>
    </message>
    <message>
        <source>%1 must be an array of %2 integers</source>
        <translation>%1 は %2 個の整数の配列にしてください</translation>
    </message>
    <message>
        <source>%1 has characters outside code page 932</source>
        <translation>%1 にコードページ 932 にない文字があります</translation>
    </message>
    <message>
        <source>%1 must be a text or {&quot;cp932&quot;: hex}</source>
        <translation>%1 は文字列か {&quot;cp932&quot;: 16 進} にしてください</translation>
    </message>
    <message>
        <source>%1: invalid hex</source>
        <translation>%1: 16 進数が正しくありません</translation>
    </message>
    <message>
        <source>%1 must be an object</source>
        <translation>%1 はオブジェクトにしてください</translation>
    </message>
    <message>
        <source>%1 must be an integer from %2 to %3</source>
        <translation>%1 は %2 から %3 の整数にしてください</translation>
    </message>
    <message>
        <source>%1 ends before its last record; the rest reads as zero</source>
        <translation>%1 は最後のレコードの前で終わっています。残りは 0 として読みます</translation>
    </message>
    <message>
        <source>%1 has more than %2 bytes after its last record (ignored)</source>
        <translation>%1 の最後のレコードの後に %2 バイトより多くあります (読みません)</translation>
    </message>
    <message>
        <source>%1 has %2 bytes after its last record (ignored)</source>
        <translation>%1 の最後のレコードの後に %2 バイトあります (読みません)</translation>
    </message>
    <message>
        <source>settings JSON</source>
        <translation>設定の JSON</translation>
    </message>
    <message>
        <source>%1: not a JSON object (%2)</source>
        <translation>%1: JSON のオブジェクトではありません (%2)</translation>
    </message>
    <message>
        <source>%1 is longer than 65535 bytes</source>
        <translation>%1 が 65535 バイトより長くなります</translation>
    </message>
    <message>
        <source>Settings files (.in4): the eleven records the simulator keeps between runs.</source>
        <translation>設定ファイル (.in4): シミュレーターが次の起動まで覚えておく 11 のレコード。</translation>
    </message>
    <message>
        <source>Prints every record of the file as one JSON object, records and fields in
file order under their names (DataDirInfo, PanelInfo, DegitColorInfo,
ChimeiInfo, SoundInfo, SeiriPrevInfo, CtrlDataInfo, FormInfo, CustomColors,
Count, DegitInfo). A text whose bytes would not come back from it is
written as {&quot;cp932&quot;: &quot;hex&quot;}. A short file reads as zero from where it
ends, and bytes after the last record are ignored; stderr says so.
FILE &quot;-&quot; is standard input.</source>
        <translation>ファイルの全レコードを一つの JSON オブジェクトとして、レコードと欄をファイルの
順にその名前で出力します (DataDirInfo、PanelInfo、DegitColorInfo、ChimeiInfo、
SoundInfo、SeiriPrevInfo、CtrlDataInfo、FormInfo、CustomColors、Count、
DegitInfo)。元のバイトに戻らない文字列は {&quot;cp932&quot;: &quot;16 進&quot;} で書きます。短いフ
ァイルは終わりから先を 0 として読み、最後のレコードの後のバイトは読みません。
どちらも標準エラーにそう書きます。FILE が &quot;-&quot; なら標準入力。</translation>
    </message>
    <message>
        <source>a settings file from such JSON</source>
        <translation>その JSON から設定ファイルを</translation>
    </message>
    <message>
        <source>Writes a settings file from a JSON object shaped like the output of
settings dump; every field is needed, the order of keys is free. dump
followed by write gives back the same bytes. IN &quot;-&quot; is standard input.</source>
        <translation>settings dump の出力と同じ形の JSON オブジェクトから設定ファイルを書きます。欄
はすべて要りますが、キーの順は自由です。dump の後に write すると同じバイトに戻
ります。IN が &quot;-&quot; なら標準入力。</translation>
    </message>
    <message>
        <source>Loads the file as Reset does (with speech taken as available) and prints
what the load gave, as JSON: keys &quot;ok&quot;, &quot;count&quot;, &quot;entries&quot; (each
&quot;text&quot;, &quot;link&quot;, &quot;sound&quot;) and, when the load fails, &quot;error&quot; and &quot;line&quot;.
Exit status 1 when the load fails; 2, with nothing printed, for a file
that cannot be read (missing, a folder, a device, a FIFO).</source>
        <translation>ファイルをリセットと同じに (音声合成は使えるものとして) 読み込み、その結果を
JSON で出力します: キー &quot;ok&quot;、&quot;count&quot;、&quot;entries&quot; (それぞれ &quot;text&quot;、&quot;link&quot;、
&quot;sound&quot;)、読み込みに失敗したときは &quot;error&quot; と &quot;line&quot;。読み込みに失敗すると終了
コード 1、読めないファイル (ない、フォルダー、デバイス、FIFO) は何も出力せず終
了コード 2。</translation>
    </message>
    <message>
        <source>Loads the file into the route table exactly as Reset does and prints what
the load left, as JSON: keys &quot;result&quot; (RouteLoaded, RouteFileMissing,
RouteEmpty, SectionBeyondData or RouteReadError), &quot;description&quot; (the
error&apos;s text, when there is one), &quot;stopCount&quot;, &quot;curStop&quot;, &quot;storedCount&quot;
and &quot;table&quot; (all 301 entries, each like a stop of route dump).
Exit status 1 when the result is not RouteLoaded; 2, with nothing printed,
for a file that cannot be read (missing, a folder, a device, a FIFO).</source>
        <translation>ファイルをリセットとまったく同じに路線の表へ読み込み、その結果を JSON で出力し
ます: キー &quot;result&quot; (RouteLoaded、RouteFileMissing、RouteEmpty、
SectionBeyondData、RouteReadError のどれか)、&quot;description&quot; (エラーの説明がある
とき)、&quot;stopCount&quot;、&quot;curStop&quot;、&quot;storedCount&quot;、&quot;table&quot; (301 項目すべて。それぞ
れ route dump の停留所と同じ形)。結果が RouteLoaded でなければ終了コード 1。読
めないファイル (ない、フォルダー、デバイス、FIFO) は何も出力せず終了コード 2。</translation>
    </message>
    <message>
        <source>a readings dictionary</source>
        <translation>読みの辞書</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 はフォルダーではありません</translation>
    </message>
    <message>
        <source>the speech engine (Open JTalk with its dictionary and voice) is not installed</source>
        <translation>音声合成エンジン (Open JTalk とその辞書、声) がインストールされていません</translation>
    </message>
    <message>
        <source>the speech engine failed on the text</source>
        <translation>音声合成エンジンがこの文を処理できませんでした</translation>
    </message>
    <message>
        <source>a route file</source>
        <translation>運賃ファイル</translation>
    </message>
    <message>
        <source>stop %1</source>
        <translation>停留所 %1</translation>
    </message>
    <message>
        <source>an announcement file</source>
        <translation>アナウンスファイル</translation>
    </message>
    <message>
        <source>%1 does not load as an announcement file</source>
        <translation>%1 はアナウンスファイルとして読み込めません</translation>
    </message>
    <message>
        <source>announcement %1</source>
        <translation>アナウンス %1</translation>
    </message>
    <message>
        <source>route %1 %2: the speech engine failed on &quot;%3&quot;</source>
        <translation>系統 %1 %2: 音声合成エンジンが「%3」を処理できませんでした</translation>
    </message>
    <message>
        <source>route %1 %2: %3
  said:       %4
  dictionary: %5
</source>
        <translation>系統 %1 %2: %3
  発音:   %4
  辞書:   %5
</translation>
    </message>
    <message>
        <source>%1 of %2 texts with names of the dictionaries read otherwise
</source>
        <translation>辞書の名前を含む %2 件のうち %1 件が辞書と違う読みです
</translation>
    </message>
    <message>
        <source>What the speech engine says, with the readings dictionaries applied.</source>
        <translation>読みの辞書を当てたうえで音声合成エンジンが話す読み。</translation>
    </message>
    <message>
        <source>apply the dictionaries of the routes in DIR</source>
        <translation>DIR の系統の辞書を当てる</translation>
    </message>
    <message>
        <source>apply this dictionary too (may be given more than once)</source>
        <translation>この辞書も当てる (何度でも指定可)</translation>
    </message>
    <message>
        <source>what the engine says for TEXT</source>
        <translation>TEXT の発音</translation>
    </message>
    <message>
        <source>Prints on one line the pronunciation, in katakana as spoken, that the speech
engine gives TEXT (1丁目 gives イッチョーメ), after applying the readings
dictionaries: the user&apos;s, that of the route folder DIR with --folder, and
each --dictionary FILE, each over the ones before. Exit status 1 when the
speech engine is not installed or fails; 2 for a dictionary that cannot
be read.</source>
        <translation>読みの辞書 (利用者の辞書、--folder を指定すれば系統フォルダー DIR の辞書、
--dictionary の各ファイル。後のものが前のものに優先) を当てたうえで、音声合成
エンジンが TEXT に与える発音を、話すとおりのカタカナで 1 行に出力します
(1丁目 は イッチョーメ)。エンジンがインストールされていないか失敗したときは
終了コード 1、辞書が読めないときは 2。</translation>
    </message>
    <message>
        <source>names read otherwise than the dictionaries</source>
        <translation>辞書と違う読みの名前</translation>
    </message>
    <message>
        <source>Lists every stop name (of the .hy3 files) and announcement (of the tp.csv
files) in FOLDER that holds a name of the readings dictionaries and whose
spoken reading differs from what the dictionaries give, with the route,
the stop or announcement, and both readings. Readings are compared as a
listener hears them (a long vowel written ウ or ー counts the same).
Exit status 1 when any differs or the engine is missing; 2 for an input
that cannot be read.</source>
        <translation>FOLDER の停留所名 (.hy3 ファイル) とアナウンス (tp.csv ファイル) のうち、
読みの辞書の名前を含み、話される読みが辞書の読みと違うものを、系統、
停留所またはアナウンス、両方の読みとともに一覧します。読みは聞こえる
とおりに比べます (ウ と ー で書いた長音は同じ)。違いがあるかエンジンが
ないときは終了コード 1、読めない入力は 2。</translation>
    </message>
    <message>
        <source>gtfs import needs --pattern ID</source>
        <translation>gtfs import には --pattern ID が要ります</translation>
    </message>
    <message>
        <source>gtfs import needs --fare-dir DIR</source>
        <translation>gtfs import には --fare-dir DIR が要ります</translation>
    </message>
    <message>
        <source>gtfs import needs --route-number N of one to five digits</source>
        <translation>gtfs import には 1～5 桁の --route-number N が要ります</translation>
    </message>
    <message>
        <source>gtfs: the feed has no pattern &quot;%1&quot; (see gtfs list)</source>
        <translation>gtfs: フィードにパターン「%1」はありません（gtfs list で確かめてください）</translation>
    </message>
    <message>
        <source> (--force overwrites them)</source>
        <translation>（上書きするには --force）</translation>
    </message>
    <message>
        <source>GTFS-JP feeds (a .zip file or an unpacked folder): the stop patterns of
their routes, and one pattern made into a route fare file and its
announcements.</source>
        <translation>GTFS-JP フィード (.zip ファイルか展開したフォルダー): その系統の停車
パターンと、一つのパターンから作る系統の運賃ファイルと案内放送。</translation>
    </message>
    <message>
        <source>the feed&apos;s stop patterns as JSON</source>
        <translation>フィードの停車パターンを JSON で</translation>
    </message>
    <message>
        <source>Prints the feed&apos;s agency and its stop patterns (the trips of one route that
stop at the same stops in the same order, ids ROUTE_ID#K) as JSON: keys
&quot;agency&quot;, &quot;patterns&quot; (each &quot;id&quot;, &quot;routeId&quot;, &quot;routeName&quot;,
&quot;headsign&quot;, &quot;directionId&quot;, &quot;trips&quot;, &quot;stops&quot;, &quot;first&quot;, &quot;last&quot;,
&quot;stopIds&quot;).
FEED may be - for a .zip archive on standard input.
Exit status 1 when the feed&apos;s files cannot make the patterns; 2 when FEED is
no feed that can be read (missing, a device or FIFO, a broken archive).</source>
        <translation>フィードの事業者と停車パターン (一つの系統で同じ停留所に同じ順に停まる便、
id は ROUTE_ID#K) を JSON で出力します: キーは &quot;agency&quot;、&quot;patterns&quot;
(それぞれ &quot;id&quot;、&quot;routeId&quot;、&quot;routeName&quot;、&quot;headsign&quot;、&quot;directionId&quot;、
&quot;trips&quot;、&quot;stops&quot;、&quot;first&quot;、&quot;last&quot;、&quot;stopIds&quot;)。
FEED を - にすると標準入力の .zip 書庫を読みます。
終了状態は、フィードのファイルからパターンを作れないとき 1、FEED が
読めるフィードでないとき (ない、デバイスや FIFO、壊れた書庫) 2 です。</translation>
    </message>
    <message>
        <source>the pattern, as list shows it</source>
        <translation>パターン (list が示すもの)</translation>
    </message>
    <message>
        <source>the route number, one to five digits</source>
        <translation>系統番号 (1～5 桁)</translation>
    </message>
    <message>
        <source>the folder of the route fare files</source>
        <translation>系統の運賃ファイルのフォルダー</translation>
    </message>
    <message>
        <source>the folder of the announcement files (default: --fare-dir)</source>
        <translation>案内放送ファイルのフォルダー (既定: --fare-dir)</translation>
    </message>
    <message>
        <source>overwrite existing files</source>
        <translation>あるファイルを上書きする</translation>
    </message>
    <message>
        <source>one pattern into N.hy3 and Ntp.csv</source>
        <translation>一つのパターンから N.hy3 と Ntp.csv を作る</translation>
    </message>
    <message>
        <source>Makes one pattern into a route: N.hy3 in the fare folder and Ntp.csv in the
announcement folder, the pair replaced together or not at all. Existing
files are kept unless --force is given. The folders must exist. FEED may be
- for a .zip archive on standard input.
Prints a JSON summary: keys &quot;stops&quot;, &quot;ticketNumbers&quot;, &quot;missingFares&quot;,
&quot;ambiguousFares&quot;, &quot;hy3&quot;, &quot;tape&quot;, &quot;warnings&quot;.
Exit status 1 when the feed cannot make the route or a file is in the way;
2 when FEED is no feed that can be read.</source>
        <translation>一つのパターンから系統を作ります: 運賃フォルダーに N.hy3、案内放送
フォルダーに Ntp.csv を、二つ一緒に置き換えるか、どちらも置き換えない
かです。あるファイルは --force がなければそのままにします。フォルダーは
あらかじめ要ります。FEED を - にすると標準入力の .zip 書庫を読みます。
要約を JSON で出力します: キーは &quot;stops&quot;、&quot;ticketNumbers&quot;、
&quot;missingFares&quot;、&quot;ambiguousFares&quot;、&quot;hy3&quot;、&quot;tape&quot;、&quot;warnings&quot;。
終了状態は、フィードから系統を作れないときやファイルが邪魔なとき 1、
FEED が読めるフィードでないとき 2 です。</translation>
    </message>
    <message>
        <source>LCD side file</source>
        <translation>液晶の付属ファイル</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: the fare file does not load (%2)</source>
        <translation>%1: 運賃ファイルを読み込めません (%2)</translation>
    </message>
    <message>
        <source>entry %1: the fare file has only %2 entries</source>
        <translation>項目 %1: 運賃ファイルには %2 項目しかありません</translation>
    </message>
    <message>
        <source>entry %1: the sheet names it &quot;%2&quot;, the fare file &quot;%3&quot;</source>
        <translation>項目 %1: 表では「%2」、運賃ファイルでは「%3」です</translation>
    </message>
    <message>
        <source>%1 entries: %2 with a reading, %3 translated, %4 fares above ticket number 40, %5 child fares
</source>
        <translation>%1 項目: 読みあり %2、翻訳あり %3、整理券番号 40 を超える運賃 %4、小児運賃 %5
</translation>
    </message>
    <message>
        <source>the route&apos;s fare file, whose entries the rows must name</source>
        <translation>路線の運賃ファイル (項目はこのファイルにあるものだけ)</translation>
    </message>
    <message>
        <source>The LCD board&apos;s side file beside a fare file (120lcd.csv): the stops&apos;
readings and translations, fares above ticket number 40, child fares.</source>
        <translation>運賃ファイルの横に置く液晶表示器の付属ファイル (120lcd.csv):
停留所の読みと翻訳、整理券番号 40 を超える運賃、小児運賃。</translation>
    </message>
    <message>
        <source>the side file from a spreadsheet&apos;s CSV</source>
        <translation>表の CSV から作る</translation>
    </message>
    <message>
        <source>Writes the side file from a spreadsheet saved as CSV UTF-8: a header row
naming the columns (entry, name, ja-Hrkt, en, zh-Hans, zh-Hant, ko,
fare41 ... fare150, child1 ... child150, in any order), then one row per
entry of the fare file. Only the columns in use are written, in that
order. The first fault is reported with its line and column and nothing
is written (exit status 1). With --route, every entry must be one the
fare file has; a name that differs from it is said. IN &quot;-&quot; is standard
input.</source>
        <translation>CSV UTF-8 で保存した表から付属ファイルを書きます: 列名の見出し行 (entry, name,
ja-Hrkt, en, zh-Hans, zh-Hant, ko, fare41 ... fare150, child1 ... child150、
順不同) に続けて、運賃ファイルの項目ごとに 1 行。使われている列だけをこの順に
書きます。最初の誤りを行と列で知らせ、何も書きません (終了ステータス 1)。
--route を付けると、どの項目も運賃ファイルにあるものでなければならず、
名前の違いを知らせます。IN が &quot;-&quot; なら標準入力です。</translation>
    </message>
    <message>
        <source>check a side file; what it holds</source>
        <translation>付属ファイルを調べ、中身を示す</translation>
    </message>
    <message>
        <source>Reads the side file as the LCD board does and prints how many entries it
has, with readings, translations, fares above 40 and child fares. A fault
is reported with its line and column (exit status 1). With --route, every
entry must be one the fare file has.</source>
        <translation>付属ファイルを液晶表示器と同じように読み、項目の数と、読み・翻訳・40 を超える
運賃・小児運賃の数を表示します。誤りは行と列で知らせます (終了ステータス 1)。
--route を付けると、どの項目も運賃ファイルにあるものでなければなりません。</translation>
    </message>
</context>
<context>
    <name>GtfsText</name>
    <message>
        <source>a required column is missing</source>
        <translation>必要な列がありません</translation>
    </message>
    <message>
        <source>a line is longer than %1 MiB (is a closing quote missing?)</source>
        <translation>1 行が %1 MiB を超えます（引用符の閉じ忘れではありませんか）</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>引用符で始まる項目が閉じられていません</translation>
    </message>
    <message>
        <source>a character cannot be read as UTF-8 (save a file written in Shift_JIS or the like as UTF-8)</source>
        <translation>UTF-8 として読めない文字があります（Shift_JIS などで保存されたファイルは UTF-8 にしてください）</translation>
    </message>
    <message>
        <source>there is a NUL character (0x00)</source>
        <translation>NUL 文字（0x00）があります</translation>
    </message>
    <message>
        <source>the header has %1 columns but this line has %2 values (the number of columns does not match the header)</source>
        <translation>見出しの列は %1 ですが、この行には値が %2 あります（列の数が見出しと合いません）</translation>
    </message>
    <message>
        <source>archives split over several disks are not supported</source>
        <translation>複数のディスクに分かれた書庫は使えません</translation>
    </message>
    <message>
        <source>renaming the temporary file failed</source>
        <translation>一時ファイルの名前を変えられません</translation>
    </message>
    <message>
        <source>closing the archive failed</source>
        <translation>書庫を閉じられません</translation>
    </message>
    <message>
        <source>seek error</source>
        <translation>位置を移せません</translation>
    </message>
    <message>
        <source>read error</source>
        <translation>読み込みの誤り</translation>
    </message>
    <message>
        <source>write error</source>
        <translation>書き込みの誤り</translation>
    </message>
    <message>
        <source>the contents do not match their check value (CRC)</source>
        <translation>中身が検査値（CRC）と合いません</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>そのファイルはありません</translation>
    </message>
    <message>
        <source>the file already exists</source>
        <translation>ファイルがすでにあります</translation>
    </message>
    <message>
        <source>cannot open the file</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>cannot make a temporary file</source>
        <translation>一時ファイルを作れません</translation>
    </message>
    <message>
        <source>the compressed data cannot be unpacked</source>
        <translation>圧縮されたデータを展開できません</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>メモリーが足りません</translation>
    </message>
    <message>
        <source>the compression method is not supported</source>
        <translation>使えない圧縮方式です</translation>
    </message>
    <message>
        <source>the file ends too early</source>
        <translation>ファイルが途中で終わっています</translation>
    </message>
    <message>
        <source>not a ZIP archive</source>
        <translation>ZIP 書庫ではありません</translation>
    </message>
    <message>
        <source>the archive is inconsistent</source>
        <translation>書庫の中身がつじつまが合いません</translation>
    </message>
    <message>
        <source>the encryption method is not supported</source>
        <translation>使えない暗号方式です</translation>
    </message>
    <message>
        <source>the entry is encrypted</source>
        <translation>項目が暗号化されています</translation>
    </message>
    <message>
        <source>the compressed data is invalid</source>
        <translation>圧縮されたデータが壊れています</translation>
    </message>
    <message>
        <source>tell error</source>
        <translation>位置を得られません</translation>
    </message>
    <message>
        <source>libzip error %1</source>
        <translation>libzip の誤り %1</translation>
    </message>
    <message>
        <source>there are feeds in %2 folders, &quot;%1&quot;; choose the folder to use</source>
        <translation>フィードが「%1」の %2 つのフォルダーにあります。使うフォルダーを選んでください</translation>
    </message>
    <message>
        <source>&quot;, &quot;</source>
        <translation>」「</translation>
    </message>
    <message>
        <source>take the ZIP file &quot;%1&quot; out of it and choose that</source>
        <translation>中の ZIP ファイル「%1」を取り出して、それを選んでください</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: %2</source>
        <translation>「%1」を開けません: %2</translation>
    </message>
    <message>
        <source>cannot open it: %1</source>
        <translation>開けません: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file and is not read (a device or a named pipe cannot be used)</source>
        <translation>「%1」は通常のファイルではないため読み込みません（デバイスや名前付きパイプは使えません）</translation>
    </message>
    <message>
        <source>not a regular file, not read (a device or a named pipe cannot be used)</source>
        <translation>は通常のファイルではないため読み込みません（デバイスや名前付きパイプは使えません）</translation>
    </message>
    <message>
        <source>cannot make the temporary file that takes standard input: %1</source>
        <translation>標準入力を受ける一時ファイルを作れません: %1</translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation>標準入力を読めません: %1</translation>
    </message>
    <message>
        <source>the archive on standard input is larger than %1 MiB; too large to read</source>
        <translation>標準入力の書庫が %1 MiB を超えます。大きすぎるため読み込みません</translation>
    </message>
    <message>
        <source>cannot write standard input to the temporary file: %1</source>
        <translation>標準入力を一時ファイルに書けません: %1</translation>
    </message>
    <message>
        <source>the archive&apos;s entry &quot;%1&quot; is an absolute path</source>
        <translation>書庫の項目「%1」は絶対パスです</translation>
    </message>
    <message>
        <source>the archive&apos;s entry &quot;%1&quot; points outside the archive&apos;s folder</source>
        <translation>書庫の項目「%1」は書庫のフォルダーの外を指しています</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not found</source>
        <translation>「%1」が見つかりません</translation>
    </message>
    <message>
        <source>cannot read it as a ZIP archive: %1</source>
        <translation>ZIP 書庫として読めません: %1</translation>
    </message>
    <message>
        <source>cannot read the archive: %1</source>
        <translation>書庫を読めません: %1</translation>
    </message>
    <message>
        <source>the archive unpacks to more than 512 MiB; too large to read</source>
        <translation>書庫を展開すると 512 MiB を超えます。大きすぎるため読み込みません</translation>
    </message>
    <message>
        <source>a required file is missing</source>
        <translation>必要なファイルがありません</translation>
    </message>
    <message>
        <source>a required file is missing (%1)</source>
        <translation>必要なファイルがありません（%1）</translation>
    </message>
    <message>
        <source>cannot read it: %1</source>
        <translation>読めません: %1</translation>
    </message>
    <message>
        <source>larger than 512 MiB, not read</source>
        <translation>512 MiB を超えるため読み込みません</translation>
    </message>
    <message>
        <source>cannot read it inside the archive</source>
        <translation>書庫の中で読めません</translation>
    </message>
    <message>
        <source>cannot read it inside the archive: %1</source>
        <translation>書庫の中で読めません: %1</translation>
    </message>
    <message>
        <source>the contents do not match their check value (CRC); the archive is broken</source>
        <translation>中身が検査値（CRC）と合いません。書庫が壊れています</translation>
    </message>
    <message>
        <source>the archive&apos;s header says %1 bytes but it goes on longer; the archive is broken</source>
        <translation>書庫の見出しでは %1 バイトのはずが、それより長く続いています。書庫が壊れています</translation>
    </message>
    <message>
        <source>the archive&apos;s header says %1 bytes but it ends after %2; the archive is broken</source>
        <translation>書庫の見出しでは %1 バイトのはずが、%2 バイトで終わっています。書庫が壊れています</translation>
    </message>
    <message>
        <source> line %1</source>
        <translation> %1行目</translation>
    </message>
    <message>
        <source> column %1</source>
        <translation> %1列</translation>
    </message>
    <message>
        <source>reading was stopped</source>
        <translation>読み込みを中止しました</translation>
    </message>
    <message>
        <source>not a number: &quot;%1&quot;</source>
        <translation>数値ではありません: 「%1」</translation>
    </message>
    <message>
        <source>a stop that is not in stops.txt: &quot;%1&quot;</source>
        <translation>stops.txt にない停留所です: 「%1」</translation>
    </message>
    <message>
        <source>the same stop_sequence twice in trip &quot;%1&quot;</source>
        <translation>便「%1」で同じ stop_sequence が二度あります</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: the disk is full (the old file is unchanged)</source>
        <translation>ディスクに空きがないため「%1」を書き込めません（元のファイルはそのままです）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file and is not written</source>
        <translation>「%1」は通常のファイルではないため書き込みません</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2 (the old file is unchanged)</source>
        <translation>「%1」を書き込めません: %2（元のファイルはそのままです）</translation>
    </message>
    <message>
        <source>cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>「%1」を「%2」にできません: %3</translation>
    </message>
    <message>
        <source>cannot remove &quot;%1&quot;: %2</source>
        <translation>「%1」を消せません: %2</translation>
    </message>
    <message>
        <source>there is no folder &quot;%1&quot;</source>
        <translation>フォルダー「%1」がありません</translation>
    </message>
    <message>
        <source>cannot write in the folder &quot;%1&quot; (cannot make the lock file: %2)</source>
        <translation>フォルダー「%1」に書き込めません（錠のファイルを作れません: %2）</translation>
    </message>
    <message>
        <source>another import is writing in the folder &quot;%1&quot;; import again when it has finished</source>
        <translation>別の取り込みがフォルダー「%1」に書き込んでいます。終わってからもう一度取り込んでください</translation>
    </message>
    <message>
        <source>this feed has no fares (fare_attributes.txt and fare_rules.txt), so it cannot make a route</source>
        <translation>このフィードには運賃（fare_attributes.txt と fare_rules.txt）がないため、系統にできません</translation>
    </message>
    <message>
        <source>nothing was written, for these are there already: &quot;%1&quot;</source>
        <translation>「%1」がすでにあるため書き込みませんでした</translation>
    </message>
    <message>
        <source>stop %1, &quot;%2&quot;</source>
        <translation>%1 番目の停留所「%2」</translation>
    </message>
    <message>
        <source>pattern %1 has only %2 stops and cannot make a route</source>
        <translation>パターン %1 は停留所が %2 つしかなく、系統にできません</translation>
    </message>
    <message>
        <source>pattern %1 has %2 stops, more than %3 (cut off at %4)</source>
        <translation>パターン %1 は停留所が %2 あり、%3 を超えます（%4 で打ち切り）</translation>
    </message>
    <message>
        <source>the %2 of %1 has a character that Shift_JIS (code page 932) cannot hold: &quot;%3&quot;</source>
        <translation>%1の%2に Shift_JIS（コードページ 932）で表せない文字「%3」があります</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>reading &quot;%1&quot;</source>
        <translation>読み「%1」</translation>
    </message>
    <message>
        <source>the name of %1 is too long</source>
        <translation>%1の名前が長すぎます</translation>
    </message>
    <message>
        <source>trip &quot;%1&quot;</source>
        <translation>便「%1」</translation>
    </message>
    <message>
        <source>headsign &quot;%1&quot;</source>
        <translation>行先「%1」</translation>
    </message>
    <message>
        <source>ticket numbers up to %1 are needed, more than %2 (at %3, stop %4)</source>
        <translation>整理券番号が %1 まで必要で、%2 を超えます（%3で %4 番目）</translation>
    </message>
    <message>
        <source>from &quot;%1&quot; to &quot;%2&quot;</source>
        <translation>「%1」から「%2」</translation>
    </message>
    <message>
        <source>the fare of %3 yen for ticket number %2 at %1 is beyond 16 bits (up to %4)</source>
        <translation>%1の整理券番号 %2 の運賃 %3 円が 16 ビットの範囲（%4 まで）を超えます</translation>
    </message>
    <message>
        <source>%1 fares were not found and were made 0 yen (the first %2)</source>
        <translation>運賃が見つからない値が %1 あり、0 円にしました（最初は%2）</translation>
    </message>
    <message>
        <source>%1 fares matched more than one fare rule; the cheapest was taken</source>
        <translation>複数の運賃規則が当てはまる値が %1 あり、いちばん安い運賃にしました</translation>
    </message>
    <message>
        <source>%1 lines of fare_rules.txt name a fare_id that is not in fare_attributes.txt and were not used (the first at line %2)</source>
        <translation>fare_rules.txt の %1 行が fare_attributes.txt にない fare_id を指しているため使いませんでした（最初は %2 行目）</translation>
    </message>
    <message>
        <source>a date is not YYYYMMDD</source>
        <translation>日付が YYYYMMDD ではありません</translation>
    </message>
    <message>
        <source>ticket numbers go up to %1; the LED fare board shows up to %2 (the fares above go in the LCD board&apos;s extra file)</source>
        <translation>整理券番号が %1 まであります。LED の運賃表示器に出るのは %2 番までです（それより上の運賃は液晶表示器の付属ファイルに書きます）</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>「%1」を書き込めません: %2</translation>
    </message>
</context>
<context>
    <name>InputText</name>
    <message>
        <source>No such file or directory</source>
        <translation>そのようなファイルやフォルダーはありません</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>許可がありません</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>操作が許可されていません</translation>
    </message>
    <message>
        <source>Is a folder</source>
        <translation>フォルダーです</translation>
    </message>
    <message>
        <source>Not a folder</source>
        <translation>フォルダーではありません</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>読み出し専用のファイルシステムです</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>デバイスに空き領域がありません</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>ディスクの使用量の上限を超えました</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>入出力エラーです</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>シンボリックリンクの階層が多すぎます</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>ファイル名が長すぎます</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>開いているファイルが多すぎます</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>メモリーを確保できません</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>デバイスかリソースが使用中です</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>テキストファイルが使用中です</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>ファイルがすでにあります</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>そのようなデバイスやアドレスはありません</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>引数が無効です</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>パイプが切れました</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>デバイスをまたぐリンクは作れません</translation>
    </message>
    <message>
        <source>system error %1 (%2)</source>
        <translation>システムエラー %1 (%2)</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
    <message>
        <source>cannot read %1: it is a folder, not a regular file</source>
        <translation>%1 を読めません: フォルダーで、通常のファイルではありません</translation>
    </message>
    <message>
        <source>cannot read %1: it is a device, not a regular file</source>
        <translation>%1 を読めません: デバイスで、通常のファイルではありません</translation>
    </message>
    <message>
        <source>cannot read %1: it is a FIFO or a socket, not a regular file (give its data on standard input as &quot;-&quot;)</source>
        <translation>%1 を読めません: FIFO かソケットで、通常のファイルではありません (そのデータは &quot;-&quot; として標準入力から渡してください)</translation>
    </message>
    <message>
        <source>%1 is larger than any %2 (%3 bytes at most)</source>
        <translation>%1 はどの%2よりも大きすぎます (最大 %3 バイト)</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>標準入力</translation>
    </message>
</context>
<context>
    <name>JsonText</name>
    <message>
        <source>line %1 column %2 (%3): %4</source>
        <translation>%1 行 %2 列 (%3): %4</translation>
    </message>
    <message>
        <source>line %1 column %2: %3</source>
        <translation>%1 行 %2 列: %3</translation>
    </message>
    <message>
        <source>an object {...} is not closed</source>
        <translation>オブジェクト {...} が閉じていません</translation>
    </message>
    <message>
        <source>no &quot;:&quot; after a key</source>
        <translation>キーの後に &quot;:&quot; がありません</translation>
    </message>
    <message>
        <source>an array [...] is not closed</source>
        <translation>配列 [...] が閉じていません</translation>
    </message>
    <message>
        <source>no &quot;,&quot; between values</source>
        <translation>値の間に &quot;,&quot; がありません</translation>
    </message>
    <message>
        <source>not a JSON value</source>
        <translation>JSON の値として読めません</translation>
    </message>
    <message>
        <source>the text ends inside a number</source>
        <translation>数の途中でテキストが終わっています</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>数として読めません</translation>
    </message>
    <message>
        <source>a wrong escape after \ in a string</source>
        <translation>文字列の \ の後が正しくありません</translation>
    </message>
    <message>
        <source>a string holds bytes that are not UTF-8</source>
        <translation>文字列に UTF-8 でないバイトがあります</translation>
    </message>
    <message>
        <source>a string is not closed</source>
        <translation>文字列が閉じていません</translation>
    </message>
    <message>
        <source>no object {...}</source>
        <translation>オブジェクト {...} がありません</translation>
    </message>
    <message>
        <source>nested too deep</source>
        <translation>入れ子が深すぎます</translation>
    </message>
    <message>
        <source>too large to read</source>
        <translation>大きすぎて読めません</translation>
    </message>
    <message>
        <source>more after the JSON</source>
        <translation>JSON の後に余分なものがあります</translation>
    </message>
    <message>
        <source>not JSON</source>
        <translation>JSON として読めません</translation>
    </message>
    <message>
        <source>the key %1 twice</source>
        <translation>キー %1 が二度あります</translation>
    </message>
    <message>
        <source>not UTF-8 text</source>
        <translation>UTF-8 のテキストではありません</translation>
    </message>
    <message>
        <source>the whole is not a JSON object {...}</source>
        <translation>全体が JSON のオブジェクト {...} ではありません</translation>
    </message>
    <message>
        <source>unknown item %1</source>
        <translation>知らない項目 %1 があります</translation>
    </message>
    <message>
        <source>no %1</source>
        <translation>%1 がありません</translation>
    </message>
    <message>
        <source>%1 is a whole number from %2 to %3</source>
        <translation>%1 は %2 から %3 までの整数です</translation>
    </message>
    <message>
        <source>%1 is a number from %2 to %3</source>
        <translation>%1 は %2 から %3 までの数です</translation>
    </message>
    <message>
        <source>%1 is true or false</source>
        <translation>%1 は true か false です</translation>
    </message>
    <message>
        <source>%1 is a text of up to %2 characters</source>
        <translation>%1 は %2 文字までの文字列です</translation>
    </message>
    <message>
        <source>%1 is one of %2</source>
        <translation>%1 は %2 のどれかです</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 is a colour written &quot;#RRGGBB&quot;</source>
        <translation>%1 は &quot;#RRGGBB&quot; の形の色です</translation>
    </message>
    <message>
        <source>%1 is an object {...}</source>
        <translation>%1 はオブジェクト {...} です</translation>
    </message>
    <message>
        <source>%1 is an array [...] of up to %2</source>
        <translation>%1 は %2 個までの配列 [...] です</translation>
    </message>
</context>
<context>
    <name>RenderText</name>
    <message>
        <source>trip script</source>
        <translation>旅程スクリプト</translation>
    </message>
    <message>
        <source>the trip script; &quot;-&quot; reads it from standard input</source>
        <translation>旅程スクリプト。&quot;-&quot; なら標準入力から読む</translation>
    </message>
    <message>
        <source>Frames a second (1..60), over the script&apos;s.</source>
        <translation>1 秒のフレーム数 (1..60): スクリプトより優先。</translation>
    </message>
    <message>
        <source>Scale (1..4), over the script&apos;s.</source>
        <translation>拡大率 (1..4): スクリプトより優先。</translation>
    </message>
    <message>
        <source>Shows no progress.</source>
        <translation>進み具合を表示しない。</translation>
    </message>
    <message>
        <source>Shows this help.</source>
        <translation>ヘルプを表示する。</translation>
    </message>
    <message>
        <source>Shows the version.</source>
        <translation>バージョンを表示する。</translation>
    </message>
    <message>
        <source>name a trip script (--help shows how)</source>
        <translation>旅程スクリプトを指定してください (--help で使い方)</translation>
    </message>
    <message>
        <source>unexpected argument: %1</source>
        <translation>余分な引数です: %1</translation>
    </message>
    <message>
        <source>give exactly one of -o FILE and --frames DIR</source>
        <translation>-o FILE か --frames DIR のどちらか一つを指定してください</translation>
    </message>
    <message>
        <source>--fps takes a whole number from 1 to %1: %2</source>
        <translation>--fps は 1 から %1 の整数です: %2</translation>
    </message>
    <message>
        <source>--scale takes a whole number from 1 to %1: %2</source>
        <translation>--scale は 1 から %1 の整数です: %2</translation>
    </message>
    <message>
        <source>%1 is already there; add --overwrite (-y) to replace it</source>
        <translation>%1 はもうあります。置き換えるには --overwrite (-y) を付けてください</translation>
    </message>
    <message>
        <source>cannot make a temporary folder in %1</source>
        <translation>一時フォルダーを %1 に作れません</translation>
    </message>
    <message>
        <source>Writes the video to FILE; the extension chooses the container: %1</source>
        <translation>動画を FILE に書く。入れ物は拡張子で決まる: %1</translation>
    </message>
    <message>
        <source>Replaces FILE if it is already there.</source>
        <translation>FILE がもうあれば置き換える。</translation>
    </message>
    <message>
        <source>%1: a video&apos;s extension is one of %2</source>
        <translation>%1: 動画の拡張子は %2 のどれかです</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the names of a list</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>中断しました</translation>
    </message>
    <message>
        <source>cannot read route %1 section %2: %3</source>
        <translation>系統 %1 区間 %2 を読めません: %3</translation>
    </message>
    <message>
        <source>an automatic trip with a &quot;dwell&quot; of %1 seconds goes past %2 seconds</source>
        <translation>&quot;dwell&quot; %1 秒の自動運行は %2 秒を超えます</translation>
    </message>
    <message>
        <source>%1 seconds: &quot;%2&quot; %3</source>
        <translation>%1 秒: 「%2」%3</translation>
    </message>
    <message>
        <source>settings file %1 is not there</source>
        <translation>設定ファイル %1 がありません</translation>
    </message>
    <message>
        <source>cannot read settings file %1: %2</source>
        <translation>設定ファイル %1 を読めません: %2</translation>
    </message>
    <message>
        <source>%1 bytes is too large for a settings file</source>
        <translation>%1 バイトは設定ファイルとして大きすぎます</translation>
    </message>
    <message>
        <source>it ends after %1 bytes (even empty settings have %2 bytes)</source>
        <translation>%1 バイトで途切れています (空の設定でも %2 バイトあります)</translation>
    </message>
    <message>
        <source>the video is 0 seconds long</source>
        <translation>動画の長さが 0 秒です</translation>
    </message>
    <message>
        <source>action %1: the action of %2 seconds was done at %3 seconds, when the wait ended</source>
        <translation>操作 %1: %2 秒の操作は待ちの終わった %3 秒に行いました</translation>
    </message>
    <message>
        <source>%1, which writes the video, is not there: install the Debian package ffmpeg, or write the frames and the sound with --frames</source>
        <translation>動画を書く %1 が見つかりません。Debian パッケージ ffmpeg を入れるか、--frames でフレームと音声を書いてください</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>終了コード %1</translation>
    </message>
    <message>
        <source>the frame size %1x%2 is not even</source>
        <translation>フレームの大きさ %1x%2 が偶数ではありません</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 に書けません: %2</translation>
    </message>
    <message>
        <source>cannot make a temporary folder: %1</source>
        <translation>一時フォルダーを作れません: %1</translation>
    </message>
    <message>
        <source>cannot start %1: %2</source>
        <translation>%1 を起動できません: %2</translation>
    </message>
    <message>
        <source>the frame size changed during the video</source>
        <translation>フレームの大きさが途中で変わりました</translation>
    </message>
    <message>
        <source>%1 failed to encode: %2</source>
        <translation>%1 が符号化に失敗しました: %2</translation>
    </message>
    <message>
        <source>%1 failed to start: %2</source>
        <translation>%1 が起動に失敗しました: %2</translation>
    </message>
    <message>
        <source>%1 failed to mux the sound: %2</source>
        <translation>%1 が音声の多重化に失敗しました: %2</translation>
    </message>
    <message>
        <source>it is already there</source>
        <translation>もうあります</translation>
    </message>
    <message>
        <source>ended by signal %1</source>
        <translation>シグナル %1 で終了</translation>
    </message>
    <message>
        <source>%1/%2 frames</source>
        <translation>%1/%2 フレーム</translation>
    </message>
    <message>
        <source>preparing</source>
        <translation>準備中</translation>
    </message>
    <message>
        <source>finishing</source>
        <translation>仕上げ中</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>残り %1</translation>
    </message>
    <message>
        <source>cannot make folder %1</source>
        <translation>フォルダー %1 を作れません</translation>
    </message>
    <message>
        <source>cannot remove the earlier frame %1</source>
        <translation>前のフレーム %1 を消せません</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>ディスクがいっぱいです</translation>
    </message>
    <message>
        <source>cannot make %1: %2</source>
        <translation>%1 を作れません: %2</translation>
    </message>
    <message>
        <source>Plays a trip script on soratobi&apos;s fare board and writes it as a video
(MP4, M4V, MOV, WebM or MKV, as the extension says) or as frames (PNG) with the
sound (WAV). No screen is needed.
Exit status: 0 success; 1 the script was read but does not make the video
(a fault in the script, a route that does not load, an existing FILE
without --overwrite, a failed encoder, a full disk); 2 bad usage, or a
script that cannot be read (missing, a folder, a device, a FIFO, larger
than %1 bytes). A render stopped by a signal removes what it had begun and
ends by that signal. Messages are in Japanese when LC_ALL, LC_MESSAGES or
LANG (the first set) names a Japanese locale.</source>
        <translation>ソラトビの運賃表示器で旅程スクリプトを再生し、動画 (MP4、M4V、MOV、WebM、MKV:
拡張子で決まる) か、フレーム (PNG) と音声 (WAV) に書き出します。画面は要りません。
終了コード: 0 成功、1 スクリプトは読めたが動画にならない (スクリプトの誤り、
読めない系統、--overwrite なしで FILE がもうある、符号化の失敗、ディスクが
いっぱい)、2 使い方の誤りか、読めないスクリプト (ない、フォルダー、デバイス、
FIFO、%1 バイトより大きい)。シグナルで止めた描画は、始めたものを消してその
シグナルで終わります。メッセージは LC_ALL、LC_MESSAGES、LANG (設定された
最初のもの) が日本語のロケールなら日本語です。</translation>
    </message>
    <message>
        <source>With --size: the board&apos;s top-left in the frame.</source>
        <translation>--size とともに: フレームの中の表示器の左上。</translation>
    </message>
    <message>
        <source>What lies behind the board: #RRGGBB, transparent, or a picture (PNG).</source>
        <translation>表示器の後ろ: #RRGGBB、transparent (透明)、または画像 (PNG)。</translation>
    </message>
    <message>
        <source>Shows the control panel beside the board, its keys pressed.</source>
        <translation>表示器の横に集中操作盤を、押したキーを押した形で表示する。</translation>
    </message>
    <message>
        <source>The encoder&apos;s quality number (0..%1; lower is better).</source>
        <translation>符号化の品質の数 (0..%1。小さいほど良い)。</translation>
    </message>
    <message>
        <source>444: H.264 with the colour of every pixel.</source>
        <translation>444: 画素ごとの色で H.264 にする。</translation>
    </message>
    <message>
        <source>--place goes with --size</source>
        <translation>--place は --size とともに指定してください</translation>
    </message>
    <message>
        <source>--quality takes a whole number from 0 to %1: %2</source>
        <translation>--quality は 0 から %1 の整数です: %2</translation>
    </message>
    <message>
        <source>--chroma takes 444: %1</source>
        <translation>--chroma は 444 です: %1</translation>
    </message>
    <message>
        <source>cannot read the background picture %1</source>
        <translation>背景の画像 %1 を読めません</translation>
    </message>
    <message>
        <source>a frame size is WIDTHxHEIGHT, each even and from 16 to %1: %2</source>
        <translation>フレームの大きさは 幅x高さ で、どちらも 16 から %1 の偶数です: %2</translation>
    </message>
    <message>
        <source>a background is #RRGGBB, &quot;transparent&quot; or a picture&apos;s file: %1</source>
        <translation>背景は #RRGGBB、&quot;transparent&quot; か画像のファイルです: %1</translation>
    </message>
    <message>
        <source>a place is X,Y, the board&apos;s top-left in the frame: %1</source>
        <translation>位置は X,Y (フレームの中の表示器の左上) です: %1</translation>
    </message>
    <message>
        <source>Begins the video at SECONDS, at action:INDEX (counted from 0), or at first-reset.</source>
        <translation>動画を SECONDS 秒、action:INDEX (0 から数えた操作)、または first-reset(最初のリセット) から始める。</translation>
    </message>
    <message>
        <source>Ends the video at SECONDS or at action:INDEX.</source>
        <translation>動画を SECONDS 秒か action:INDEX で終える。</translation>
    </message>
    <message>
        <source>the trip has no action %1 (it has %2)</source>
        <translation>旅程に操作 %1 はありません (%2 個です)</translation>
    </message>
    <message>
        <source>the trip has no Reset</source>
        <translation>旅程にリセットがありません</translation>
    </message>
    <message>
        <source>a cut is at SECONDS, action:INDEX or first-reset: %1</source>
        <translation>切る位置は SECONDS、action:INDEX か first-reset です: %1</translation>
    </message>
    <message>
        <source>The board shown: led or lcd, over the script&apos;s.</source>
        <translation>映す表示器: led か lcd (スクリプトの指定に代えて)。</translation>
    </message>
    <message>
        <source>--board takes led or lcd: %1</source>
        <translation>--board は led か lcd です: %1</translation>
    </message>
    <message>
        <source>--size takes a size from 160x90 to 7680x4320: %1</source>
        <translation>--size は 160x90 から 7680x4320 までの大きさです: %1</translation>
    </message>
    <message>
        <source>cannot read the timetable of route %1: %2</source>
        <translation>系統 %1 の時刻表を読めません: %2</translation>
    </message>
    <message>
        <source>route %1 has no trip %2 in its timetable</source>
        <translation>系統 %1 の時刻表に便 %2 はありません</translation>
    </message>
    <message>
        <source>the trip goes past %1 seconds</source>
        <translation>便の運行が %1 秒を超えます</translation>
    </message>
    <message>
        <source>cannot read track %1: %2</source>
        <translation>走行記録 %1 を読めません: %2</translation>
    </message>
    <message>
        <source>the track goes past %1 seconds</source>
        <translation>走行記録が %1 秒を超えます</translation>
    </message>
    <message>
        <source>The frame&apos;s size, e.g. 1920x1080, over the script&apos;s: the LED board at the largest size that fits, centred (at --scale when it is given); the LCD board filling it.</source>
        <translation>フレームの大きさ (例 1920x1080): スクリプトより優先。LED の表示器は収まる最大の大きさで中央に (--scale を指定すればその拡大率で)、LCD の表示器はいっぱいに。</translation>
    </message>
    <message>
        <source>--subtitles takes track or burn: %1</source>
        <translation>--subtitles は track か burn です: %1</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
    <message>
        <source>Writes the frames to DIR/frame000001.png ..., the sound to DIR/trip.wav and the subtitles to DIR/trip.srt and DIR/trip.vtt.</source>
        <translation>フレームを DIR/frame000001.png ... に、音声を DIR/trip.wav に、字幕を DIR/trip.srt と DIR/trip.vtt に書く。</translation>
    </message>
    <message>
        <source>track: the announcements&apos; texts, with the names&apos; readings, as a subtitle track and NAME.srt and NAME.vtt (with --frames, DIR/trip.srt and DIR/trip.vtt; the default); burn: drawn at the foot of the picture.</source>
        <translation>track: 放送の文を名前の読みを添えて字幕のトラックと NAME.srt、NAME.vtt に (--frames では DIR/trip.srt と DIR/trip.vtt に。既定)。burn: 画面の下に描き込む。</translation>
    </message>
    <message>
        <source>%1 failed to encode the sound: %2</source>
        <translation>%1 が音声の符号化に失敗しました: %2</translation>
    </message>
</context>
<context>
    <name>RouteCsv</name>
    <message>
        <source>unterminated quote: the quoted field opened here never ends</source>
        <translation>引用符が閉じていません: ここで始まる引用符の欄が終わりません</translation>
    </message>
    <message>
        <source>more than %1 stops: Reset loads at most %1, so this route could never be shown</source>
        <translation>停留所が %1 より多くあります: リセットは最大 %1 しか読まないため、この路線は表示できません</translation>
    </message>
    <message>
        <source>more than 150 fares</source>
        <translation>運賃が 150 より多くあります</translation>
    </message>
    <message>
        <source>the name has characters code page 932 cannot hold</source>
        <translation>名前にコードページ 932 で表せない文字があります</translation>
    </message>
    <message>
        <source>the name is longer than 65535 bytes</source>
        <translation>名前が 65535 バイトより長くなります</translation>
    </message>
    <message>
        <source>ticket number is not a 16-bit integer: %1</source>
        <translation>整理券番号が 16 ビットの整数ではありません: %1</translation>
    </message>
    <message>
        <source>fare %1 is not a 16-bit integer: %2</source>
        <translation>運賃 %1 が 16 ビットの整数ではありません: %2</translation>
    </message>
    <message>
        <source>not UTF-8: save the sheet as CSV UTF-8</source>
        <translation>UTF-8 ではありません: 表を CSV UTF-8 で保存してください</translation>
    </message>
</context>
<context>
    <name>RouteSideFile</name>
    <message>
        <source>line %1: %2</source>
        <translation>%1 行: %2</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>%1 行 %2 列: %3</translation>
    </message>
    <message>
        <source>not UTF-8: save the sheet as CSV UTF-8</source>
        <translation>UTF-8 ではありません: 表を CSV UTF-8 で保存してください</translation>
    </message>
    <message>
        <source>unterminated quote: the quoted field opened here never ends</source>
        <translation>引用符が閉じていません: ここで始まる引用符の欄が終わりません</translation>
    </message>
    <message>
        <source>unknown language column &quot;%1&quot; (the languages are %2)</source>
        <translation>知らない言語の列「%1」です (言語は %2)</translation>
    </message>
    <message>
        <source>unknown column &quot;%1&quot; (entry, name, a language, fare41 … fare150 or child1 … child150)</source>
        <translation>知らない列「%1」です (entry, name, 言語, fare41 … fare150, child1 … child150 のいずれか)</translation>
    </message>
    <message>
        <source>fare &quot;%1&quot; is not a whole number from 0 to %2</source>
        <translation>運賃「%1」が 0 から %2 の整数ではありません</translation>
    </message>
    <message>
        <source>column &quot;%1&quot; is named twice</source>
        <translation>列「%1」が 2 回あります</translation>
    </message>
    <message>
        <source>the header has no &quot;entry&quot; column</source>
        <translation>見出しに「entry」の列がありません</translation>
    </message>
    <message>
        <source>more cells than the header names</source>
        <translation>見出しより多くの欄があります</translation>
    </message>
    <message>
        <source>entry &quot;%1&quot; is not a whole number from 1 to %2</source>
        <translation>項目「%1」が 1 から %2 の整数ではありません</translation>
    </message>
    <message>
        <source>the row has no entry number</source>
        <translation>行に項目番号がありません</translation>
    </message>
    <message>
        <source>entry %1 has a row already</source>
        <translation>項目 %1 の行はすでにあります</translation>
    </message>
    <message>
        <source>route side file</source>
        <translation>路線の付属ファイル</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>a link that leads to no file</source>
        <translation>どのファイルも指していないリンクです</translation>
    </message>
</context>
<context>
    <name>ScriptText</name>
    <message>
        <source>action %1: %2</source>
        <translation>操作 %1: %2</translation>
    </message>
    <message>
        <source>unknown item %1</source>
        <translation>知らない項目 %1 があります</translation>
    </message>
    <message>
        <source>&quot;route&quot; is a text of up to 5 digits (for example &quot;120&quot;)</source>
        <translation>&quot;route&quot; は 5 桁までの数字の文字列です (例: &quot;120&quot;)</translation>
    </message>
    <message>
        <source>&quot;section&quot; is a whole number from 1 to 300</source>
        <translation>&quot;section&quot; は 1 から 300 までの整数です</translation>
    </message>
    <message>
        <source>&quot;actions&quot; and &quot;auto&quot; cannot both be given</source>
        <translation>&quot;actions&quot; と &quot;auto&quot; は一緒に書けません</translation>
    </message>
    <message>
        <source>&quot;actions&quot; (the list of actions) or &quot;auto&quot; (a trip that runs by itself) is needed</source>
        <translation>&quot;actions&quot; (操作の一覧) か &quot;auto&quot; (自動運行) が必要です</translation>
    </message>
    <message>
        <source>&quot;settings&quot; is a text naming a settings file (.in4)</source>
        <translation>&quot;settings&quot; は設定ファイル (.in4) の名前の文字列です</translation>
    </message>
    <message>
        <source>&quot;fps&quot; is a whole number from 1 to 60</source>
        <translation>&quot;fps&quot; は 1 から 60 までの整数です</translation>
    </message>
    <message>
        <source>&quot;scale&quot; is a whole number from 1 to 4</source>
        <translation>&quot;scale&quot; は 1 から 4 までの整数です</translation>
    </message>
    <message>
        <source>no &quot;route&quot; for &quot;auto&quot; to run</source>
        <translation>&quot;auto&quot; で走る系統 &quot;route&quot; がありません</translation>
    </message>
    <message>
        <source>&quot;actions&quot; is an array [...] of actions</source>
        <translation>&quot;actions&quot; は操作の配列 [...] です</translation>
    </message>
    <message>
        <source>&quot;actions&quot; holds no action</source>
        <translation>&quot;actions&quot; に操作がありません</translation>
    </message>
    <message>
        <source>an action after &quot;end&quot;</source>
        <translation>&quot;end&quot; の後に操作があります</translation>
    </message>
    <message>
        <source>its time is before the action before it (%1 s &lt; %2 s)</source>
        <translation>時刻が前の操作より前です (%1 秒 &lt; %2 秒)</translation>
    </message>
    <message>
        <source>an action is an object {&quot;at&quot;: seconds, &quot;do&quot;: action name}</source>
        <translation>操作は {&quot;at&quot;: 秒数, &quot;do&quot;: 操作名} のオブジェクトです</translation>
    </message>
    <message>
        <source>no time &quot;at&quot; (seconds)</source>
        <translation>時刻 &quot;at&quot; (秒数) がありません</translation>
    </message>
    <message>
        <source>no action name &quot;do&quot;</source>
        <translation>操作名 &quot;do&quot; がありません</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>知らない操作 %1 です</translation>
    </message>
    <message>
        <source>%1 cannot be given to the action %2</source>
        <translation>%1 は %2 の操作には書けません</translation>
    </message>
    <message>
        <source>&quot;off&quot;, &quot;on1&quot;, &quot;on2&quot;</source>
        <translation>&quot;off&quot;、&quot;on1&quot;、&quot;on2&quot;</translation>
    </message>
    <message>
        <source>no backlight &quot;mode&quot; (%1)</source>
        <translation>バックライトの &quot;mode&quot; (%1) がありません</translation>
    </message>
    <message>
        <source>&quot;mode&quot; is one of %1</source>
        <translation>&quot;mode&quot; は %1 のどれかです</translation>
    </message>
    <message>
        <source>no route (give &quot;route&quot; to this action or to the whole script)</source>
        <translation>系統がありません (&quot;route&quot; をこの操作かスクリプト全体に書いてください)</translation>
    </message>
    <message>
        <source>366 days</source>
        <translation>366 日</translation>
    </message>
    <message>
        <source>&quot;auto&quot; is an object {&quot;dwell&quot;: seconds}, {&quot;timetable&quot;: {...}} or {&quot;track&quot;: {...}}</source>
        <translation>&quot;auto&quot; は {&quot;dwell&quot;: 秒数}、{&quot;timetable&quot;: {...}} か {&quot;track&quot;: {...}} のオブジェクトです</translation>
    </message>
    <message>
        <source>&quot;dwell&quot; is a number of seconds above 0 and up to %1 (%2)</source>
        <translation>&quot;dwell&quot; は 0 より大きく %1 以下の秒数です (%2)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is an object {...}</source>
        <translation>&quot;%1&quot; はオブジェクト {...} です</translation>
    </message>
    <message>
        <source>the &quot;%2&quot; of &quot;%1&quot; is wrong</source>
        <translation>&quot;%1&quot; の &quot;%2&quot; が正しくありません</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no &quot;%2&quot;</source>
        <translation>&quot;%1&quot; に &quot;%2&quot; がありません</translation>
    </message>
    <message>
        <source>&quot;at&quot; is a number of seconds from 0 to %1 (%2)</source>
        <translation>&quot;at&quot; は 0 から %1 までの秒数です (%2)</translation>
    </message>
    <message>
        <source>&quot;board&quot; is &quot;led&quot; or &quot;lcd&quot;</source>
        <translation>&quot;board&quot; は &quot;led&quot; か &quot;lcd&quot; です</translation>
    </message>
    <message>
        <source>&quot;size&quot; is a size written &quot;1920x1080&quot; (160x90 to 7680x4320)</source>
        <translation>&quot;size&quot; は &quot;1920x1080&quot; の形の大きさ (160x90 から 7680x4320) です</translation>
    </message>
    <message>
        <source>&quot;frame&quot; is an object {&quot;size&quot;: &quot;1920x1080&quot;, &quot;background&quot;: &quot;#000000&quot;}</source>
        <translation>&quot;frame&quot; は {&quot;size&quot;: &quot;1920x1080&quot;, &quot;background&quot;: &quot;#000000&quot;} のオブジェクトです</translation>
    </message>
    <message>
        <source>&quot;panel&quot; is true or false</source>
        <translation>&quot;panel&quot; は true か false です</translation>
    </message>
    <message>
        <source>&quot;subtitles&quot; is &quot;track&quot; or &quot;burn&quot;</source>
        <translation>&quot;subtitles&quot; は &quot;track&quot; か &quot;burn&quot; です</translation>
    </message>
</context>
<context>
    <name>TimetableText</name>
    <message>
        <source>%1 line %2: %3</source>
        <translation>%1 の %2 行目: %3</translation>
    </message>
    <message>
        <source>the header line is not &quot;%1&quot;</source>
        <translation>見出しの行が「%1」ではありません</translation>
    </message>
    <message>
        <source>the line does not have %1 fields</source>
        <translation>項目が %1 個の行ではありません</translation>
    </message>
    <message>
        <source>the trips&apos; timetable</source>
        <translation>便の時刻表</translation>
    </message>
    <message>
        <source>the trip&apos;s ID is empty</source>
        <translation>便の ID が空です</translation>
    </message>
    <message>
        <source>the days &quot;%1&quot; are not seven characters of 0 and 1</source>
        <translation>曜日「%1」が 0 と 1 の 7 文字ではありません</translation>
    </message>
    <message>
        <source>a date is not YYYYMMDD</source>
        <translation>日付が YYYYMMDD ではありません</translation>
    </message>
    <message>
        <source>the stop &quot;%1&quot; is not from 1 to 301</source>
        <translation>停留所「%1」が 1〜301 ではありません</translation>
    </message>
    <message>
        <source>the times &quot;%1&quot;, &quot;%2&quot; cannot be read</source>
        <translation>時刻「%1」「%2」が読めません</translation>
    </message>
    <message>
        <source>the time is before the stop before it</source>
        <translation>時刻が前の停留所より前です</translation>
    </message>
    <message>
        <source>the stops&apos; places</source>
        <translation>停留所の位置</translation>
    </message>
    <message>
        <source>the stop&apos;s number is not %1</source>
        <translation>停留所の番号が %1 ではありません</translation>
    </message>
    <message>
        <source>the latitude or longitude is out of range</source>
        <translation>緯度・経度が範囲外です</translation>
    </message>
    <message>
        <source>route %1 has no timetable (%2)</source>
        <translation>系統 %1 の時刻表がありません (%2)</translation>
    </message>
    <message>
        <source>a timetable</source>
        <translation>時刻表</translation>
    </message>
</context>
<context>
    <name>TrackText</name>
    <message>
        <source>GPX line %1: no latitude or longitude, or out of range (lat=&quot;%2&quot; lon=&quot;%3&quot;)</source>
        <translation>GPX の %1 行目: 緯度・経度がないか範囲外です (lat=&quot;%2&quot; lon=&quot;%3&quot;)</translation>
    </message>
    <message>
        <source>GPX line %1: the time &quot;%2&quot; cannot be read</source>
        <translation>GPX の %1 行目: 時刻「%2」が読めません</translation>
    </message>
    <message>
        <source>GPX cannot be read as XML (line %1 column %2): %3</source>
        <translation>GPX を XML として読めません (%1 行 %2 桁): %3</translation>
    </message>
    <message>
        <source>not a GPX file (no gpx element)</source>
        <translation>GPX ファイルではありません (gpx 要素がありません)</translation>
    </message>
    <message>
        <source>the GPX holds no position</source>
        <translation>GPX に位置が一つもありません</translation>
    </message>
    <message>
        <source>NMEA line %1: the time, latitude or longitude cannot be read or is out of range</source>
        <translation>NMEA の %1 行目: 時刻か緯度・経度が読めないか範囲外です</translation>
    </message>
    <message>
        <source>the NMEA holds no valid position sentence (%1 checksum errors)</source>
        <translation>NMEA に正しい位置の文がありません (チェックサムの誤り %1 件)</translation>
    </message>
    <message>
        <source>the NMEA holds no position sentence (RMC, GGA)</source>
        <translation>NMEA に位置の文 (RMC, GGA) が一つもありません</translation>
    </message>
    <message>
        <source>a recorded track</source>
        <translation>走行記録</translation>
    </message>
</context>
</TS>
