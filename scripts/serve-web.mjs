// Serves the browser build's site on 127.0.0.1 (wasm is not loaded from
// file:// pages): only the site's own kinds of file, and only those directly
// in its folder. Each file goes compressed when the browser takes it (brotli,
// else gzip), with an ETag and "no-cache", so a browser keeps what it fetched
// and asks again only whether it changed: a second visit is answered with
// "not modified" (and, once the service worker has the site, not asked at all).
//   node scripts/serve-web.mjs [FOLDER] [PORT]   (default: build-web/site, 8080; 0 picks a free port)
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.phd': 'application/octet-stream',
    '.ogg': 'audio/ogg',
};
// Ogg Vorbis is compressed already.
const stored = new Set(['.ogg']);

// A file's bytes, its ETag and its compressed forms, made once per version
// of the file on disk.
const prepared = new Map();
async function prepare(file, extension) {
    const { mtimeMs, size } = await stat(file);
    const key = `${file}:${mtimeMs}:${size}`;
    if (prepared.has(file) && prepared.get(file).key === key) return prepared.get(file);
    const bytes = await readFile(file);
    const entry = { key, bytes, etag: `"${createHash('sha256').update(bytes).digest('hex').slice(0, 32)}"` };
    if (!stored.has(extension)) {
        entry.br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 9 } });
        entry.gzip = gzipSync(bytes, { level: 9 });
    }
    prepared.set(file, entry);
    return entry;
}

function accepts(request, coding) {
    return (request.headers['accept-encoding'] || '').split(',').some((c) => c.trim().split(';')[0] === coding);
}

// Resolves with the server and its address once it listens. extra maps more
// names to files elsewhere (the tests' runner, scripts and levels). Every
// answer is told to onReply(name, status, bytes sent), for the tests.
export function serve(folder, port = 0, extra = {}, onReply = () => {}) {
    const root = resolve(folder);
    const server = createServer(async (request, reply) => {
        let name = '';
        try {
            name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).slice(1) || 'index.html';
        } catch {}
        const named = Object.hasOwn(extra, name);
        const file = named ? extra[name] : join(root, name);
        const extension = extname(name).toLowerCase();
        const type = types[extension] ?? (named ? 'text/plain; charset=utf-8' : undefined);
        const answer = (status, headers = {}, body = undefined) => {
            reply.writeHead(status, headers).end(body);
            onReply(name, status, body ? body.length : 0);
        };
        if (!type || basename(name) !== name || name.startsWith('.')) return answer(404);
        let entry;
        try {
            entry = await prepare(file, extension);
        } catch {
            return answer(404);
        }
        const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', ETag: entry.etag, Vary: 'Accept-Encoding' };
        if (request.headers['if-none-match'] === entry.etag) return answer(304, headers);
        let body = entry.bytes;
        if (entry.br && accepts(request, 'br')) {
            body = entry.br;
            headers['Content-Encoding'] = 'br';
        } else if (entry.gzip && accepts(request, 'gzip')) {
            body = entry.gzip;
            headers['Content-Encoding'] = 'gzip';
        }
        answer(200, headers, request.method === 'HEAD' ? undefined : body);
    });
    return new Promise((done, failed) => {
        server.once('error', failed);
        server.listen(port, '127.0.0.1', () => done({ server, address: `http://127.0.0.1:${server.address().port}/` }));
    });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const folder = process.argv[2] || 'build-web/site';
    const port = Number(process.argv[3] ?? 8080);
    serve(folder, port).then(({ address }) => {
        console.log(`Kestrune in a browser: open ${address} (Ctrl+C stops the server)`);
    }, (error) => {
        console.error(`serve-web: cannot listen on 127.0.0.1:${port}: ${error.message}`);
        process.exit(1);
    });
}
