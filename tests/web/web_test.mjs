// The browser build in headless Chromium: the site holds only what is
// served, the page shows how far loading has got and the demo's first room,
// keys and a gamepad move the player, a mouse drag turns the camera, the
// runner in the page gives the native runner's trace of the demo route line
// for line, plays a game recorded on Linux as that game went, and reports
// why it stopped, a damaged level or bad music shows the
// desktop game's one line and the page goes on, the pause shows, F12 gives a
// download, a hidden tab holds the game and its sound, a lost WebGL context
// comes back with the same picture, a second visit fetches nothing new, and
// the sound is fed at 44100 Hz once a key has started it.
//   node tests/web/web_test.mjs --site build-web/site --runner build-web --native build
//                               --deps build-web/node [--page-screenshot PNG] [--only NAME]
// Prints one "ok"/"not ok" line per check and "N passed, N failed"; exits 1
// on any failure. Chromium: KESTRUNE_CHROMIUM, or chromium on PATH.
import { spawnSync } from 'node:child_process';
import { copyFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const options = parseOptions(process.argv.slice(2));
const require = createRequire(join(resolve(options.deps), 'package.json'));
const puppeteer = require('puppeteer-core');
const { serve } = await import(pathToFileURL(join(repo, 'scripts', 'serve-web.mjs')).href);

// The demo's route and two recorded scripts off it, as tests/regression plays them.
const routes = [
    { name: 'the demo route', script: join(repo, 'tests', 'demo', 'playthrough.txt'), turns: 1800 },
    { name: 'holding forward', script: join(repo, 'tests', 'regression', 'scripts', 'hold_forward.txt'), turns: 900 },
    { name: 'wandering', script: join(repo, 'tests', 'regression', 'scripts', 'wander.txt'), turns: 400 },
];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function parseOptions(args) {
    const o = { site: 'build-web/site', runner: 'build-web', native: 'build', deps: 'build-web/node', only: null,
                pageScreenshot: null };
    for (let i = 0; i < args.length; i += 2) {
        const key = args[i].replace(/^--/, '').replace(/-(\w)/g, (_, c) => c.toUpperCase());
        if (!(key in o) || i + 1 >= args.length) {
            console.error(`web_test: unknown or incomplete option ${args[i]}`);
            process.exit(2);
        }
        o[key] = args[i + 1];
    }
    return o;
}

function findChromium() {
    if (process.env.KESTRUNE_CHROMIUM) return process.env.KESTRUNE_CHROMIUM;
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
        if (found) return found;
    }
    console.error('web_test: no Chromium found: install chromium or set KESTRUNE_CHROMIUM');
    process.exit(2);
}

// ---- checks ------------------------------------------------------------

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
    if (ok) passed++;
    else failed++;
    console.log(`${ok ? 'ok' : 'not ok'} - ${name}${detail ? ` (${detail})` : ''}`);
}

// ---- the native side: what the page must agree with ------------------------

const work = mkdtempSync(join(tmpdir(), 'kestrune-web-'));
const native = resolve(options.native);
for (const file of ['LEVEL2_DEMO.PHD', '05.ogg']) copyFileSync(join(native, file), join(work, file));

function runNative(args) {
    const run = spawnSync(join(native, 'kestrune-run'), args, { cwd: work, encoding: 'utf8' });
    if (run.error) return { status: -1, stdout: '', stderr: `cannot run ${join(native, 'kestrune-run')}: ${run.error.message}` };
    return run;
}

// The game recorded on Linux as a player plays it (tests/replay): its last
// game, to be played in the page.
const recorded = join(work, 'recorded');
mkdirSync(recorded);
for (const file of ['LEVEL2_DEMO.PHD', '05.ogg']) copyFileSync(join(work, file), join(recorded, file));
const recording = spawnSync(join(native, 'tests', 'replay', 'record-game'),
                            [recorded, join(repo, 'tests', 'demo', 'playthrough.txt')], { encoding: 'utf8' });

// A level cut off in the middle of its blocks.
const demoBytes = readFileSync(join(work, 'LEVEL2_DEMO.PHD'));
writeFileSync(join(work, 'broken.phd'), demoBytes.subarray(0, Math.floor(demoBytes.length * 0.4)));

// ---- the browser --------------------------------------------------------

const chromium = findChromium();
// Beside the site the tests serve the page's runner, their scripts and
// levels; every answer is logged, so a check can see what was fetched.
const testFiles = {
    ...Object.fromEntries(routes.map((r, i) => [`route${i}.txt`, r.script])),
    'broken.phd': join(work, 'broken.phd'),
    'last-game.kreplay': join(recorded, 'data', 'kestrune', 'last-game.kreplay'),
    'kestrune-run.js': join(resolve(options.runner), 'kestrune-run.js'),
    'kestrune-run.wasm': join(resolve(options.runner), 'kestrune-run.wasm'),
};
const replies = [];
const logReply = (name, status, bytes) => replies.push({ name, status, bytes, at: performance.now() });
const { server, address } = await serve(options.site, 0, testFiles, logReply);

// A copy of the site without some of its files, served on an address of its own.
async function serveSiteWithout(names) {
    const folder = mkdtempSync(join(tmpdir(), 'kestrune-site-'));
    cpSync(resolve(options.site), folder, { recursive: true });
    for (const name of names) rmSync(join(folder, name));
    const served = await serve(folder, 0, testFiles);
    return { ...served, close() { served.server.close(); rmSync(folder, { recursive: true, force: true }); } };
}

async function withBrowser(autoplay, body, viewport = { width: 1280, height: 800 }) {
    const profile = mkdtempSync(join(tmpdir(), 'kestrune-chromium-'));
    const args = [
        '--headless=new', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--no-default-browser-check', '--disable-extensions',
        '--disable-dev-shm-usage', `--autoplay-policy=${autoplay}`, '--window-size=1280,800',
        `--user-data-dir=${profile}`, 'about:blank',
    ];
    // Chromium's sandbox refuses to start as root; for anyone else it stays.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: chromium, ignoreDefaultArgs: true, args, pipe: true, protocolTimeout: 60000,
    });
    try {
        const page = await browser.newPage();
        page.errors = [];
        page.on('pageerror', (e) => page.errors.push(e.message));
        await page.setViewport(viewport);
        await body(page);
    } finally {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
    }
}

const status = (page) => page.evaluate(() => window.kestruneStatus ? window.kestruneStatus() : null);

async function openGame(page, query = '', at = address) {
    await page.goto(at + query, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kestruneStatus && !!document.getElementById('message'), { timeout: 20000 });
}

async function waitForPictures(page, count) {
    await page.waitForFunction((n) => window.kestruneStatus().pictures >= n, { timeout: 30000 }, count);
}

// Colours, the shares of black and of white pixels, and the share of the
// commonest colour of a PNG, counted in the page.
function pictureStats(page, png) {
    return page.evaluate(async (data) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        const colours = new Map();
        let black = 0, white = 0;
        for (let i = 0; i < pixels.length; i += 4) {
            const colour = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
            colours.set(colour, (colours.get(colour) || 0) + 1);
            if (pixels[i] + pixels[i + 1] + pixels[i + 2] < 24) black++;
            if (pixels[i] > 240 && pixels[i + 1] > 240 && pixels[i + 2] > 240) white++;
        }
        const count = pixels.length / 4;
        return { width: canvas.width, height: canvas.height, colours: colours.size, black: black / count,
                 white: white / count, commonest: Math.max(...colours.values()) / count };
    }, png);
}

function distance(a, b) { return Math.hypot(a.pos[0] - b.pos[0], a.pos[2] - b.pos[2]); }

const scenarios = {
    // The first room, then W held for two seconds.
    async firstRoom() {
        await withBrowser('no-user-gesture-required', async (page) => {
            await openGame(page);
            await waitForPictures(page, 20);
            const s = await status(page);
            check('the demo runs in the page', s.running && s.message === '', JSON.stringify(s.message));
            const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
            check('the canvas is 16:9', Math.abs(size[0] / size[1] - 16 / 9) < 0.01, size.join('x'));
            const png = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
            const p = await pictureStats(page, png);
            // An undrawn room shows as one flat colour (black, or white where a
            // GL makes NaN of its light): the walls, floor and ceiling are textured.
            check('the first room is drawn: many colours, little black or white, no flat area',
                  p.colours >= 1000 && p.black < 0.2 && p.white < 0.05 && p.commonest < 0.1,
                  `${p.width}x${p.height}, ${p.colours} colours, ${(p.black * 100).toFixed(1)}% black, ` +
                  `${(p.white * 100).toFixed(1)}% white, commonest ${(p.commonest * 100).toFixed(1)}%`);
            if (options.pageScreenshot) await page.screenshot({ path: options.pageScreenshot });

            const still = (await status(page)).player;
            await sleep(1000);
            const stillAfter = (await status(page)).player;
            check('without input the player stands', distance(still, stillAfter) < 1, `${distance(still, stillAfter).toFixed(1)} units`);
            await page.keyboard.down('w');
            await sleep(2000);
            await page.keyboard.up('w');
            const moved = (await status(page)).player;
            check('holding W moves the player', distance(stillAfter, moved) > 1000,
                  `${distance(stillAfter, moved).toFixed(0)} units in 2 s, room ${stillAfter.room} to ${moved.room}`);

            // Dragging with the right button on the canvas orbits the camera.
            await sleep(1000);
            const settled = await status(page);
            const eye = settled.camera;
            const box = await (await page.$('#canvas')).boundingBox();
            await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
            await page.mouse.down({ button: 'right' });
            for (let step = 1; step <= 10; ++step) {
                await page.mouse.move(box.x + box.width / 2 + 30 * step, box.y + box.height / 2);
                await sleep(30);
            }
            await page.mouse.up({ button: 'right' });
            await sleep(1000);
            const after = await status(page);
            const swung = Math.hypot(after.camera[0] - eye[0], after.camera[2] - eye[2]);
            check('a right-button drag on the canvas orbits the camera', swung > 200 && distance(settled.player, after.player) < 1,
                  `the eye moved ${swung.toFixed(0)} units, the player ${distance(settled.player, after.player).toFixed(1)}`);
            check('the page raised no script error', page.errors.length === 0, page.errors.join('; '));
        });
    },

    // A standard-mapping pad with the d-pad held up runs the player forward.
    async gamepad() {
        await withBrowser('no-user-gesture-required', async (page) => {
            await page.evaluateOnNewDocument(() => {
                const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: i === 12, touched: i === 12, value: i === 12 ? 1 : 0 }));
                const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                              axes: [0, 0, 0, 0], buttons };
                navigator.getGamepads = () => [pad, null, null, null];
            });
            await openGame(page);
            await waitForPictures(page, 5);
            const before = (await status(page)).player;
            await sleep(2000);
            const after = (await status(page)).player;
            check('a gamepad\'s d-pad moves the player', distance(before, after) > 1000, `${distance(before, after).toFixed(0)} units in 2 s`);
        });
    },

    // The runner in the page against kestrune-run on Linux: the same script
    // and turns give the same trace, float for float.
    async routes() {
        await withBrowser('no-user-gesture-required', async (page) => {
            for (const [i, route] of routes.entries()) {
                const traceFile = join(work, `native${i}.jsonl`);
                const started = performance.now();
                const run = runNative(['--no-render', '--turns', String(route.turns), '--level', 'LEVEL2_DEMO.PHD',
                                       '--input', route.script, '--trace', traceFile]);
                const nativeMs = performance.now() - started;
                if (run.status !== 0) {
                    check(`kestrune-run plays ${route.name}`, false, run.stderr.trim());
                    continue;
                }
                const nativeLines = readFileSync(traceFile, 'utf8').split('\n').filter((l) => l);
                await page.goto(`${address}?script=route${i}.txt&turns=${route.turns}&trace=1`, { waitUntil: 'load' });
                await page.waitForFunction(() => window.kestruneRun, { timeout: 120000 });
                const web = await page.evaluate(() => window.kestruneRun);
                if (web.exitCode !== 0 || web.trace.length !== route.turns) {
                    check(`the runner in the page plays ${route.name}`, false,
                          `exit ${web.exitCode}, ${web.trace.length} lines: ${web.errors.join(' ')}`);
                    continue;
                }
                const first = web.trace.findIndex((line, n) => line !== nativeLines[n]);
                const same = first < 0 && web.trace.length === nativeLines.length;
                check(`${route.name} in the page traces as kestrune-run does, line for line`, same,
                      same ? `${route.turns} turns, ${web.milliseconds.toFixed(0)} ms in the page, ${nativeMs.toFixed(0)} ms native`
                           : firstDifference(nativeLines[first], web.trace[first], first + 1));
            }
        });
    },

    // The last game recorded on Linux, played by the runner in the page:
    // the game's own trace, line for line.
    async replay() {
        if (recording.status !== 0) {
            check('the game records its last game on Linux', false, recording.error ? recording.error.message : recording.stderr.trim());
            return;
        }
        const gameLines = readFileSync(join(recorded, 'game.jsonl'), 'utf8').split('\n').filter((l) => l);
        await withBrowser('no-user-gesture-required', async (page) => {
            await page.goto(`${address}?replay=last-game.kreplay&trace=1`, { waitUntil: 'load' });
            await page.waitForFunction(() => window.kestruneRun, { timeout: 120000 });
            const web = await page.evaluate(() => window.kestruneRun);
            if (web.exitCode !== 0) {
                check('the runner in the page plays the game\'s replay', false, `exit ${web.exitCode}: ${web.errors.join(' ')}`);
                return;
            }
            const first = web.trace.findIndex((line, n) => line !== gameLines[n]);
            const same = first < 0 && web.trace.length === gameLines.length;
            check('a game recorded on Linux replays in the page with the game\'s trace, line for line', same,
                  same ? `${gameLines.length} turns` : firstDifference(gameLines[first], web.trace[first], first + 1));
        });
    },

    // A damaged level dropped on the page, then the demo picked again.
    async damagedLevel() {
        const run = runNative(['--no-render', '--turns', '1', '--level', 'broken.phd']);
        const runnerLine = run.stderr.trim();
        check('the native runner rejects the damaged level in one line', run.status === 1 && runnerLine.split('\n').length === 1, runnerLine);
        // The runner puts its own name where the game writes "Kestrune:".
        const expected = runnerLine.replace(/^kestrune-run: /, 'Kestrune: ');
        await withBrowser('no-user-gesture-required', async (page) => {
            await openGame(page);
            await waitForPictures(page, 5);
            await page.evaluate(async () => {
                const bytes = await (await fetch('broken.phd')).arrayBuffer();
                const files = new DataTransfer();
                files.items.add(new File([bytes], 'broken.phd'));
                document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
            });
            await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 10000 }).catch(() => {});
            const shown = await page.$eval('#message', (e) => e.textContent);
            check('the page shows the desktop game\'s line', shown === expected, shown);
            const s = await status(page);
            check('nothing runs on the damaged level', !s.running && s.player === null);
            const input = await page.$('#files');
            await input.uploadFile(join(work, 'LEVEL2_DEMO.PHD'));
            await page.waitForFunction(() => window.kestruneStatus().running, { timeout: 10000 }).catch(() => {});
            const resumed = (await status(page)).pictures;
            await sleep(500);
            const later = await status(page);
            check('the page goes on: the demo picked again runs', later.running && later.pictures > resumed && later.message === '',
                  `${later.pictures - resumed} pictures in 0.5 s`);
            check('the page raised no script error', page.errors.length === 0, page.errors.join('; '));
        });
    },

    // Browsers start the sound suspended; a key starts it, then the mixer is
    // pulled at 44100 Hz, with little enough queued that a sound is heard
    // soon after the key that caused it.
    // puppeteer's own evaluations count as user gestures, which would let the
    // context start running, so until the key the page is read without one.
    async audio() {
        await withBrowser('document-user-activation-required', async (page) => {
            const cdp = await page.createCDPSession();
            const read = async (expression) => (await cdp.send('Runtime.evaluate',
                { expression, returnByValue: true, userGesture: false })).result.value;
            await page.goto(address, { waitUntil: 'load' });
            for (let waited = 0; !(await read('window.kestruneStatus ? kestruneStatus().pictures >= 5 : false')); waited += 50) {
                if (waited > 30000) throw new Error('the game did not start');
                await sleep(50);
            }
            await sleep(500);
            const before = await read('kestruneStatus()');
            const state = await read('Module.kestruneAudio && Module.kestruneAudio.context.state');
            check('no sound is mixed before a key', before.audioBuffers === 0 && state === 'suspended', `${state}, ${before.audioBuffers} buffers`);
            await page.keyboard.press('q');
            await page.waitForFunction(() => Module.kestruneAudio.context.state === 'running', { timeout: 5000 }).catch(() => {});
            await sleep(300);  // past the first queue of buffers
            const start = await status(page);
            const clock0 = await page.evaluate(() => Module.kestruneAudio.context.currentTime);
            // What is queued when a key comes: mixed, not yet heard.
            const queued = [];
            for (let i = 0; i < 20; ++i) {
                await page.keyboard.press('q');
                queued.push(await page.evaluate(() => Module.kestruneAudio.queued()));
                await sleep(100);
            }
            const end = await status(page);
            const clock1 = await page.evaluate(() => Module.kestruneAudio.context.currentTime);
            const rate = await page.evaluate(() => Module.kestruneAudio.context.sampleRate);
            const dry = await page.evaluate(() => Module.kestruneAudio.dry);
            const gap = await page.evaluate(() => Module.kestruneAudio.longestGap);
            const buffers = end.audioBuffers - start.audioBuffers;
            const expected = (clock1 - clock0) * 44100 / 2304;
            check('a key starts the sound', start.audioBuffers > 0);
            check('buffers are pulled at 44100 Hz', Math.abs(buffers - expected) <= 3,
                  `${buffers} buffers in ${(clock1 - clock0).toFixed(2)} s of the audio clock, ${expected.toFixed(1)} expected, ` +
                  `context at ${rate} Hz, the queue ran dry ${dry} times`);
            // About 35 ms ahead plus one 11.6 ms piece, while the page's thread
            // keeps up; a thread away longer than that lets the queue run dry,
            // and the queue then grows towards its 100 ms limit.
            const most = Math.max(...queued), mean = queued.reduce((a, b) => a + b, 0) / queued.length;
            const keptUp = dry === 0;
            check('at most about 50 ms of sound is queued after a key', most <= (keptUp ? 0.05 : 0.112),
                  `${(mean * 1000).toFixed(1)} ms on average, ${(most * 1000).toFixed(1)} ms at most over ${queued.length} keys, ` +
                  `the queue ran dry ${dry} times, the page's thread was away ${gap.toFixed(0)} ms at most` +
                  (keptUp ? '' : ' (longer than the queue lasts, so it grew)'));
        }, { width: 320, height: 200 });  // a smaller picture leaves the page's thread more time
    },

    // The site folder holds what a web server serves and nothing of the build.
    async siteFiles() {
        const files = readdirSync(resolve(options.site)).sort();
        const expected = ['05.ogg', 'LEVEL2_DEMO.PHD', 'index.html', 'kestrune.js', 'kestrune.wasm', 'page.js',
                          'site.json', 'sw.js'];
        check('the site folder holds exactly the served files', JSON.stringify(files) === JSON.stringify(expected),
              files.join(', '));
    },

    // On a slow link the loading line counts the bytes of the game, the
    // level and the music, fetched at once; then the controls show.
    async loading() {
        await withBrowser('no-user-gesture-required', async (page) => {
            const cdp = await page.createCDPSession();
            await cdp.send('Network.enable');
            await cdp.send('Network.emulateNetworkConditions',
                           { offline: false, latency: 20, downloadThroughput: 1024 * 1024, uploadThroughput: 1024 * 1024 });
            const requested = {};
            cdp.on('Network.requestWillBeSent', (e) => { requested[new URL(e.request.url).pathname.slice(1)] = e.timestamp; });
            const seen = new Set();
            await page.goto(address, { waitUntil: 'domcontentloaded' });
            for (let waited = 0; waited < 30000; waited += 100) {
                const line = await page.$eval('#loading', (e) => (e.hidden ? '' : e.textContent));
                if (/^Loading Kestrune: \d+\.\d of \d+\.\d MB$/.test(line)) seen.add(line);
                if (await page.evaluate(() => !!window.kestruneStatus)) break;
                await sleep(100);
            }
            check('the loading line counts what has come of the whole', seen.size >= 3, [...seen].slice(0, 3).join(' | '));
            const controls = await page.$eval('#controls', (e) => !e.hidden && /Esc/.test(e.textContent));
            check('then the controls show, the pause among them', controls);
            const times = ['kestrune.wasm', 'LEVEL2_DEMO.PHD', '05.ogg'].map((f) => requested[f]);
            const spread = Math.max(...times) - Math.min(...times);
            check('the game, the level and the music are asked for at once', times.every((t) => t) && spread < 0.2,
                  `${(spread * 1000).toFixed(0)} ms apart`);
        });
        const bare = await serveSiteWithout(['kestrune.wasm']);
        try {
            await withBrowser('no-user-gesture-required', async (page) => {
                await page.goto(bare.address, { waitUntil: 'load' });
                await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 10000 }).catch(() => {});
                const shown = await page.$eval('#message', (e) => e.textContent);
                check('a site without the game says so in one line',
                      shown === 'Kestrune: cannot load the game: the server has no kestrune.wasm (404 Not Found)', shown);
            });
        } finally {
            bare.close();
        }
    },

    // Music that cannot be played is named in the message line, as on the
    // desktop; picking a level again starts afresh with the demo's music.
    async music() {
        writeFileSync(join(work, 'bad.ogg'), Buffer.from('OggS this is not a Vorbis stream at all'));
        await withBrowser('no-user-gesture-required', async (page) => {
            await openGame(page);
            await waitForPictures(page, 5);
            const input = await page.$('#files');
            await input.uploadFile(join(work, 'bad.ogg'));
            await page.waitForFunction(() => window.kestruneStatus().notes.length > 0, { timeout: 10000 }).catch(() => {});
            const shown = await page.$eval('#message', (e) => e.textContent);
            check('music that cannot be played is named in the message line',
                  /^Kestrune: no music: \/?bad\.ogg: /.test(shown) && (await status(page)).running, shown);
            await input.uploadFile(join(work, 'LEVEL2_DEMO.PHD'));
            await sleep(500);
            const s = await status(page);
            check('the demo picked again plays with its own music', s.running && s.notes.length === 0 &&
                  (await page.$eval('#message', (e) => e.textContent)) === '', s.notes.join(' '));
        });
        const silent = await serveSiteWithout(['05.ogg']);
        try {
            await withBrowser('no-user-gesture-required', async (page) => {
                await openGame(page, '', silent.address);
                await waitForPictures(page, 5);
                const shown = await page.$eval('#message', (e) => e.textContent);
                check('a site without the music says so and plays on', /^Kestrune: no music: cannot open \/?05\.ogg/.test(shown) &&
                      (await status(page)).running, shown);
            });
        } finally {
            silent.close();
        }
    },

    // The runner tells why it stopped, as the native runner does.
    async runnerErrors() {
        writeFileSync(join(work, 'bad-script.txt'), '1 +KeyW\n2 +NoSuchKey\n');
        testFiles['bad-script.txt'] = join(work, 'bad-script.txt');
        const cases = [
            { name: 'a bad script line', query: '?script=bad-script.txt&turns=5', args: ['--input', 'bad-script.txt'] },
            { name: 'a damaged level', query: '?script=route2.txt&turns=5&level=broken.phd', args: ['--level', 'broken.phd', '--input', routes[2].script] },
        ];
        await withBrowser('no-user-gesture-required', async (page) => {
            for (const c of cases) {
                const native = runNative(['--no-render', '--turns', '5', ...c.args]);
                await page.goto(address + c.query, { waitUntil: 'load' });
                await page.waitForFunction(() => window.kestruneRun, { timeout: 60000 });
                const run = await page.evaluate(() => window.kestruneRun);
                const nativeLine = native.stderr.trim().replace(join(work, ''), '').replace(routes[2].script, 'input.txt');
                check(`the runner in the page reports ${c.name}: its exit code and line`,
                      run.exitCode === native.status && run.exitCode !== 0 && run.errors.length === 1 && run.message === run.errors[0],
                      `page exit ${run.exitCode}: ${run.message}; native exit ${native.status}: ${nativeLine}`);
            }
        });
    },

    // Esc opens the pause menu over the picture and the world stands still;
    // Esc again closes it and the game goes on.
    async pause() {
        await withBrowser('no-user-gesture-required', async (page) => {
            await openGame(page);
            await waitForPictures(page, 5);
            await page.keyboard.press('Escape');
            await sleep(400);
            const paused = await status(page);
            check('Esc opens the pause menu, and the world pauses', paused.paused && paused.menu);
            await page.keyboard.down('w');
            await sleep(700);
            const still = await status(page);
            check('nothing moves while the menu is open', distance(paused.player, still.player) < 1);
            await page.keyboard.up('w');
            await page.keyboard.press('Escape');
            await sleep(300);
            await page.keyboard.down('w');
            await sleep(1000);
            await page.keyboard.up('w');
            const going = await status(page);
            check('Esc again closes it and the game goes on', !going.paused && !going.menu &&
                  distance(still.player, going.player) > 200,
                  `paused ${going.paused}, menu ${going.menu}, ${distance(still.player, going.player).toFixed(0)} units`);
        });
    },

    // The player's folders are kept in the page's storage: a settings file
    // written on one visit is read on the next (its bad line named).
    async playerFolders() {
        await withBrowser('no-user-gesture-required', async (page) => {
            await openGame(page);
            await waitForPictures(page, 5);
            await page.evaluate(() => new Promise((done) => {
                FS.mkdirTree('/home/web_user/.config/kestrune');
                FS.writeFile('/home/web_user/.config/kestrune/settings.txt', '# mine\nmusic_volume = loud\n');
                FS.syncfs(false, done);
            }));
            await openGame(page);
            await waitForPictures(page, 5);
            const shown = await page.$eval('#message', (e) => e.textContent);
            check('settings written on one visit are read on the next', /settings\.txt line 2: 'music_volume = loud'/.test(shown), shown);
        });
    },

    // F12 and the button download the picture as a PNG of the canvas's size.
    async picture() {
        const downloads = mkdtempSync(join(tmpdir(), 'kestrune-downloads-'));
        try {
            await withBrowser('no-user-gesture-required', async (page) => {
                const cdp = await page.createCDPSession();
                await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
                await openGame(page);
                await waitForPictures(page, 10);
                await page.keyboard.press('F12');
                await page.click('#picture');
                for (let waited = 0; waited < 10000 && readdirSync(downloads).filter((f) => f.endsWith('.png')).length < 2; waited += 100) await sleep(100);
                const files = readdirSync(downloads).filter((f) => f.endsWith('.png')).sort();
                check('F12 and the button each download a picture', JSON.stringify(files) === '["kestrune-0000.png","kestrune-0001.png"]', files.join(', '));
                if (!files.length) return;
                const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
                const p = await pictureStats(page, readFileSync(join(downloads, files[0])).toString('base64'));
                check('the picture is the canvas, drawn', p.width === size[0] && p.height === size[1] && p.colours >= 1000 && p.black < 0.2,
                      `${p.width}x${p.height}, ${p.colours} colours, ${(p.black * 100).toFixed(1)}% black`);
            });
        } finally {
            rmSync(downloads, { recursive: true, force: true });
        }
    },

    // A hidden tab runs no steps and mixes no sound; back in front it goes on.
    async hiddenTab() {
        await withBrowser('no-user-gesture-required', async (page) => {
            await openGame(page);
            await waitForPictures(page, 5);
            await page.keyboard.press('q');  // the sound starts with a key
            await sleep(500);
            const setHidden = (hidden) => page.evaluate((h) => {
                Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
                document.dispatchEvent(new Event('visibilitychange'));
            }, hidden);
            await page.keyboard.down('w');
            await setHidden(true);
            await sleep(500);
            const hidden = await status(page);
            await sleep(1500);
            const later = await status(page);
            check('a hidden tab runs no steps', (hidden.holds & 1) && distance(hidden.player, later.player) < 1,
                  `${distance(hidden.player, later.player).toFixed(1)} units while hidden`);
            check('and mixes no sound', later.audioBuffers === hidden.audioBuffers,
                  `${later.audioBuffers - hidden.audioBuffers} buffers while hidden`);
            await setHidden(false);
            await sleep(1500);
            await page.keyboard.up('w');
            const back = await status(page);
            check('back in front it goes on, sound and all', !back.paused && distance(later.player, back.player) > 200 &&
                  back.audioBuffers > later.audioBuffers,
                  `${distance(later.player, back.player).toFixed(0)} units, ${back.audioBuffers - later.audioBuffers} buffers`);
        });
    },

    // WEBGL_lose_context takes the context away and gives it back: the page
    // says so, draws nothing meanwhile, and the picture after is the one before.
    async contextLoss() {
        await withBrowser('no-user-gesture-required', async (page) => {
            await openGame(page);
            await waitForPictures(page, 10);
            await page.keyboard.press('Escape');  // a still world, so the two pictures can be the same
            await sleep(500);
            const canvas = await page.$('#canvas');
            const before = await canvas.screenshot({ encoding: 'base64' });
            await page.evaluate(() => {
                window.loseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
                window.loseContext.loseContext();
            });
            await sleep(500);
            const lost = await status(page);
            await sleep(500);
            const stillLost = await status(page);
            const banner = await page.$eval('#banner', (e) => e.textContent);
            check('a lost context is told over the picture and nothing is drawn into it',
                  (lost.holds & 2) && stillLost.pictures === lost.pictures && /took the picture away/.test(banner), banner);
            await page.evaluate(() => window.loseContext.restoreContext());
            await page.waitForFunction((n) => window.kestruneStatus().pictures > n, { timeout: 10000 }, stillLost.pictures).catch(() => {});
            await sleep(300);
            const back = await status(page);
            const after = await canvas.screenshot({ encoding: 'base64' });
            const [a, b] = [await pictureStats(page, before), await pictureStats(page, after)];
            check('the context back, the game draws again, the same picture as before',
                  back.running && back.pictures > stillLost.pictures && !(back.holds & 2) && after === before,
                  `${back.pictures - stillLost.pictures} pictures after, ${a.colours} and ${b.colours} colours`);
            check('the page raised no script error', page.errors.length === 0, page.errors.join('; '));
        });
    },

    // After a first visit the service worker has the site: the second one
    // fetches nothing new from the server.
    async secondVisit() {
        await withBrowser('no-user-gesture-required', async (page) => {
            await openGame(page);
            await waitForPictures(page, 5);
            await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
            const first = replies.length;
            await openGame(page);
            await waitForPictures(page, 5);
            // The browser asks for the worker's own script to see whether the
            // site changed; that is the one answer allowed.
            const again = replies.slice(first).filter((r) => r.status === 200 && r.name !== 'sw.js');
            check('a second visit fetches nothing new from the server', again.length === 0,
                  again.map((r) => `${r.name} ${r.bytes} B`).join(', ') ||
                  replies.slice(first).map((r) => `${r.name} ${r.status}`).join(', ') || 'no request at all');
        });
    },
};

function firstDifference(nativeLine, webLine, turn) {
    if (nativeLine === undefined || webLine === undefined) return `line ${turn}: one trace ends early`;
    const flat = (value, prefix = '', out = {}) => {
        if (value && typeof value === 'object') {
            for (const [k, v] of Object.entries(value)) flat(v, Array.isArray(value) ? `${prefix}[${k}]` : prefix ? `${prefix}.${k}` : k, out);
        } else out[prefix] = value;
        return out;
    };
    const a = flat(JSON.parse(nativeLine)), b = flat(JSON.parse(webLine));
    const fields = [...new Set([...Object.keys(a), ...Object.keys(b)])].filter((k) => a[k] !== b[k]);
    return `first difference at turn ${turn}: ` + fields.slice(0, 6).map((k) => `${k} native ${a[k]}, page ${b[k]}`).join('; ');
}

const started = performance.now();
try {
    for (const [name, scenario] of Object.entries(scenarios)) {
        if (options.only && options.only !== name) continue;
        try {
            await scenario();
        } catch (error) {
            check(`${name} ran to its end`, false, String(error && error.message || error));
        }
    }
} finally {
    server.close();
    rmSync(work, { recursive: true, force: true });
}
console.log(`web tests took ${((performance.now() - started) / 1000).toFixed(1)} s`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
