// The site's service worker: after a first visit the game starts from the
// browser's own copy of the site, with nothing fetched again and without a
// network. scripts/build-web stamps the version, a digest of the site's
// files; a site built anew has a new version, so the browser installs this
// worker again, which fetches the new files and drops the old copy.
'use strict';

const Version = '@SITE_VERSION@';
const Cache = 'kestrune-' + Version;
const Files = ['./', 'index.html', 'page.js', 'site.json', 'kestrune.js', 'kestrune.wasm',
               'LEVEL2_DEMO.PHD', '05.ogg'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n.startsWith('kestrune-') && n !== Cache)
                                          .map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

// The site's own files from the copy (the page's address with its test
// options is the page), anything else from the network as usual.
self.addEventListener('fetch', (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== 'GET' || url.origin !== location.origin) return;
    event.respondWith(caches.open(Cache)
        .then((cache) => cache.match(event.request, { ignoreSearch: url.pathname.endsWith('/') ||
                                                                    url.pathname.endsWith('/index.html') }))
        .then((kept) => kept || fetch(event.request)));
});
