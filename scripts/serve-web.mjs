// Serves the browser build's folder on 127.0.0.1 (wasm is not loaded from
// file:// pages): only the page's own kinds of file, and only those directly
// in the folder (the build's own folders and the test tools stay unseen).
//   node scripts/serve-web.mjs [FOLDER] [PORT]   (default: build-web, 8080; 0 picks a free port)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.phd': 'application/octet-stream',
    '.ogg': 'audio/ogg',
};

// Resolves with the server and its address once it listens. extra maps more
// names to files elsewhere (the tests' scripts and levels).
export function serve(folder, port = 0, extra = {}) {
    const root = resolve(folder);
    const server = createServer(async (request, reply) => {
        let name = '';
        try {
            name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).slice(1) || 'index.html';
        } catch {}
        const named = Object.hasOwn(extra, name);
        const file = named ? extra[name] : join(root, name);
        const type = types[extname(name).toLowerCase()] ?? (named ? 'text/plain; charset=utf-8' : undefined);
        if (!type || basename(name) !== name || name.startsWith('.')) {
            reply.writeHead(404).end();
            return;
        }
        try {
            const bytes = await readFile(file);
            reply.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(bytes);
        } catch {
            reply.writeHead(404).end();
        }
    });
    return new Promise((done, failed) => {
        server.once('error', failed);
        server.listen(port, '127.0.0.1', () => done({ server, address: `http://127.0.0.1:${server.address().port}/` }));
    });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const folder = process.argv[2] || 'build-web';
    const port = Number(process.argv[3] ?? 8080);
    serve(folder, port).then(({ address }) => {
        console.log(`Kestrune in a browser: open ${address} (Ctrl+C stops the server)`);
    }, (error) => {
        console.error(`serve-web: cannot listen on 127.0.0.1:${port}: ${error.message}`);
        process.exit(1);
    });
}
