// The browser build's frames per second on the CPU: the page in headless
// Chromium with WebGL on SwiftShader (as tests/web runs it), the demo's first
// room, then W held so the player runs, counting the pictures the game draws
// over a few seconds. A figure, not a goal: it depends on the machine.
//   node bench/web_fps.mjs --site build-web --deps build-web/node [--seconds 5]
// Chromium: KESTRUNE_CHROMIUM, or chromium on PATH.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const options = { site: 'build-web', deps: 'build-web/node', seconds: '5' };
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const require = createRequire(join(resolve(options.deps), 'package.json'));
const puppeteer = require('puppeteer-core');
const { serve } = await import(pathToFileURL(join(repo, 'scripts', 'serve-web.mjs')).href);

const chromium = process.env.KESTRUNE_CHROMIUM ||
    spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
if (!chromium) {
    console.log('browser frames per second: not measured (no Chromium)');
    process.exit(0);
}
const { server, address } = await serve(options.site, 0);
const profile = mkdtempSync(join(tmpdir(), 'kestrune-fps-'));
const args = ['--headless=new', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-extensions', '--disable-dev-shm-usage', '--window-size=1280,800',
    `--user-data-dir=${profile}`, 'about:blank'];
if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, ignoreDefaultArgs: true, args, pipe: true });
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kestruneStatus && window.kestruneStatus().pictures >= 10, { timeout: 60000 });
    await page.keyboard.down('KeyW');
    const count = () => page.evaluate(() => [window.kestruneStatus().pictures, performance.now()]);
    const [p0, t0] = await count();
    await new Promise((done) => setTimeout(done, Number(options.seconds) * 1000));
    const [p1, t1] = await count();
    const size = await page.evaluate(() => {
        const c = document.querySelector('canvas');
        return c ? `${c.width}x${c.height}` : '?';
    });
    const fps = (p1 - p0) / ((t1 - t0) / 1000);
    console.log(`browser frames per second: ${fps.toFixed(1)} (${p1 - p0} pictures in ${((t1 - t0) / 1000).toFixed(1)} s, ` +
        `canvas ${size}, WebGL on SwiftShader)`);
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}
