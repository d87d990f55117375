// The page around the game. It fetches the game (kestrune.wasm), the demo's
// level and its music at once, showing how far it has got, puts the files
// into the program's in-memory file system and starts the game (kestrune.js).
// A level or music the player picks or drops replaces the running one; a
// level that cannot be used shows the game's one line, and so does music
// that cannot be played. The page holds the game still while its tab is
// hidden or the browser has taken the WebGL context away, and says so.
//
// With ?script=URL&turns=N (and &trace=1, &turnMs=MS, &level=URL) it runs
// the headless runner instead (kestrune-run.js, as kestrune-run
// --no-render): the same fixed-step turns, and in window.kestruneRun the
// exit code, the lines it printed and the trace lines, for tests. With
// ?replay=URL (and &trace=1, &level=URL) the runner plays that replay.
'use strict';

(function () {
    var params = new URLSearchParams(location.search);
    var messageLine = document.getElementById('message');
    var banner = document.getElementById('banner');
    var DemoLevel = 'LEVEL2_DEMO.PHD';
    var DemoMusic = '05.ogg';
    var level = DemoLevel;
    var music = DemoMusic;

    function show(text) { messageLine.textContent = text || ''; }

    // Only files of this page's own site: an address cannot point the page
    // at another one.
    function ownUrl(text) {
        var url = new URL(text, location.href);
        return url.origin === location.origin ? url : null;
    }

    // The bytes of a file of the site, telling each piece that arrives; null
    // with the reason when it cannot be had.
    function fetchBytes(url, onPiece) {
        return fetch(url).then(function (reply) {
            if (!reply.ok) return {bytes: null, why: reply.status + ' ' + reply.statusText};
            if (!onPiece || !reply.body) {
                return reply.arrayBuffer().then(function (b) { return {bytes: new Uint8Array(b)}; });
            }
            var reader = reply.body.getReader(), pieces = [], length = 0;
            function next() {
                return reader.read().then(function (piece) {
                    if (piece.done) {
                        var bytes = new Uint8Array(length), at = 0;
                        pieces.forEach(function (p) { bytes.set(p, at); at += p.length; });
                        return {bytes: bytes};
                    }
                    pieces.push(piece.value);
                    length += piece.value.length;
                    onPiece(piece.value.length);
                    return next();
                });
            }
            return next();
        }, function (error) { return {bytes: null, why: String(error.message || error)}; });
    }

    // File names become names in the file system's one folder.
    function fileName(name) { return name.replace(/[\/\\]/g, '_'); }

    function status() { return JSON.parse(UTF8ToString(Module._webStatus())); }

    // The message line: why a level cannot be used, else the game's notes
    // (music that cannot be played, a player left out).
    function showStatus() {
        var s = status();
        show(s.running ? s.notes.join(' · ') : s.message);
        // The pause menu is drawn on the picture itself.
        banner.textContent = s.running && (s.holds & 2)
            ? 'The browser took the picture away; the game waits until it gives it back' : '';
    }

    // Each pick starts afresh: a level picked without music plays with the
    // demo's music, music picked alone plays with the level that runs.
    function play() {
        Module.ccall('webPlayLevel', 'number', ['string', 'string'], [level, music]);
        showStatus();
    }

    function openFiles(files) {
        var chosen = Array.prototype.slice.call(files);
        var newLevel = chosen.find(function (f) { return /\.phd$/i.test(f.name); });
        var newMusic = chosen.find(function (f) { return /\.ogg$/i.test(f.name); });
        if (!newLevel && !newMusic) {
            show('Kestrune: a level is a .PHD file, music an .ogg file');
            return;
        }
        var reads = [newLevel, newMusic].map(function (f) {
            return f ? f.arrayBuffer().then(function (b) { return new Uint8Array(b); }, function () { return null; }) : null;
        });
        Promise.all(reads).then(function (bytes) {
            var unread = [newLevel, newMusic].filter(function (f, i) { return f && !bytes[i]; });
            if (unread.length) {
                show('Kestrune: the browser cannot read ' + unread[0].name + ' (too large, or gone from the disk)');
                return;
            }
            // Nothing of the running level may be open while its files are replaced.
            Module._webStopLevel();
            if (newLevel) {
                FS.writeFile(level = fileName(newLevel.name), bytes[0]);
                music = DemoMusic;
            }
            if (newMusic) FS.writeFile(music = fileName(newMusic.name), bytes[1]);
            play();
        });
    }

    function listenForFiles() {
        var input = document.getElementById('files');
        input.addEventListener('change', function () {
            openFiles(input.files);
            input.value = '';
            input.blur();  // the game's keys (Space above all) are not for the picker
        });
        document.addEventListener('dragover', function (e) {
            e.preventDefault();
            document.body.classList.add('dragging');
        });
        document.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
        document.addEventListener('drop', function (e) {
            e.preventDefault();
            document.body.classList.remove('dragging');
            openFiles(e.dataTransfer.files);
        });
    }

    // The tab in the background runs nothing and mixes nothing; back in
    // front the game goes on from where it was.
    function listenForThePage() {
        var canvas = document.getElementById('canvas');
        // The right button orbits the camera; the page's menu stays away.
        canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
        document.addEventListener('visibilitychange', function () {
            var hidden = document.visibilityState === 'hidden';
            var audio = Module.kestruneAudio;
            if (audio) hidden ? audio.context.suspend() : audio.context.resume();
            Module._webSetHidden(hidden ? 1 : 0);
            showStatus();
        });
        document.addEventListener('fullscreenchange', function () {
            if (!document.fullscreenElement) Module._webLeftFullScreen();
        });
        document.getElementById('picture').addEventListener('click', function (e) {
            Module._webAskForPicture();
            e.target.blur();
        });
        var mouseLook = document.getElementById('mouselook');
        mouseLook.addEventListener('change', function () { mouseLook.blur(); });
        canvas.addEventListener('click', function () {
            if (mouseLook.checked && document.pointerLockElement !== canvas) canvas.requestPointerLock();
        });
        canvas.addEventListener('webglcontextlost', showStatus);
        canvas.addEventListener('webglcontextrestored', function () { setTimeout(showStatus, 0); });
        setInterval(showStatus, 250);
    }

    // A screen without keys or a pointer that hovers cannot play.
    function touchOnly() {
        return matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
    }

    // The player's folders (settings, saves, replays) are kept in the page's
    // storage: put back before the game starts, and written back every few
    // seconds and when the page goes to the background.
    var Home = '/home/web_user';
    function restorePlayerFolders(done) {
        try {
            FS.mkdirTree(Home);
            FS.mount(IDBFS, {}, Home);
        } catch (e) {
            done();
            return;
        }
        FS.syncfs(true, function () { done(); });
    }
    var keeping = false;
    function keepPlayerFolders() {
        if (keeping) return;
        keeping = true;
        FS.syncfs(false, function () { keeping = false; });
    }

    function startGame(files) {
        if (files[0].bytes) FS.writeFile(level, files[0].bytes);
        if (files[1].bytes) FS.writeFile(music, files[1].bytes);
        restorePlayerFolders(function () { runGame(); });
    }

    function runGame() {
        Module.callMain([]);
        setInterval(keepPlayerFolders, 3000);
        document.addEventListener('visibilitychange', keepPlayerFolders);
        window.addEventListener('pagehide', keepPlayerFolders);
        document.getElementById('loading').hidden = true;
        document.getElementById('controls').hidden = false;
        listenForFiles();
        listenForThePage();
        window.kestruneStatus = status;
        window.kestruneKeepFolders = keepPlayerFolders;
        showStatus();
        if (touchOnly()) show('Kestrune needs a keyboard or a gamepad: a touch screen alone cannot play it');
    }

    // The game, the level and the music are fetched at once; the loading
    // line counts what has come of the sizes site.json gives.
    function loadGame() {
        var loading = document.getElementById('loading');
        var total = 0, arrived = 0;
        function tell() {
            var mb = function (n) { return (n / 1048576).toFixed(1); };
            loading.textContent = 'Loading Kestrune: ' + mb(arrived) + (total ? ' of ' + mb(total) : '') + ' MB';
            banner.textContent = total ? 'Loading Kestrune: ' + Math.min(99, Math.floor(100 * arrived / total)) + ' %' : 'Loading Kestrune';
        }
        function piece(n) { arrived += n; tell(); }
        fetch('site.json').then(function (r) { return r.ok ? r.json() : null; }).then(function (site) {
            if (site) ['kestrune.wasm', level, music].forEach(function (f) { total += site.files[f] || 0; });
            tell();
        }, function () {});
        var files = Promise.all([fetchBytes(level, piece), fetchBytes(music, piece)]);
        fetchBytes('kestrune.wasm', piece).then(function (wasm) {
            if (!wasm.bytes) {
                fatal('Kestrune: cannot load the game: the server has no kestrune.wasm (' + wasm.why + ')');
                return;
            }
            Module.wasmBinary = wasm.bytes.buffer;
            Module.onRuntimeInitialized = function () { files.then(startGame); };
            loadProgram('kestrune.js');
        });
    }

    function fatal(line) {
        show(line);
        banner.textContent = '';
        document.getElementById('loading').textContent = line;
    }

    function loadProgram(name) {
        var program = document.createElement('script');
        program.src = name;
        program.onerror = function () { fatal('Kestrune: cannot load the game: the server has no ' + name); };
        document.body.appendChild(program);
    }

    function fetchText(url) {
        return fetchBytes(url).then(function (f) { return f.bytes && new TextDecoder().decode(f.bytes); });
    }

    // The runner's lines go to window.kestruneRun from the first one on: the
    // program takes its printErr from Module when it loads.
    var runnerLines = [];
    function startRunner() {
        var script = params.has('script') && ownUrl(params.get('script'));
        var replay = params.has('replay') && ownUrl(params.get('replay'));
        var levelUrl = ownUrl(params.get('level') || level);
        var levelName = levelUrl ? fileName(decodeURIComponent(levelUrl.pathname.split('/').pop())) : level;
        Promise.all([script && fetchText(script), levelUrl && fetchBytes(levelUrl), fetchBytes(music),
                     replay && fetchBytes(replay)])
            .then(function (files) {
                var replayBytes = files[3] && files[3].bytes;
                if (!files[0] && !replayBytes) {
                    finishRun(2, ['kestrune-run: cannot fetch ' + (replay ? 'the replay' : 'the input script')], []);
                    return;
                }
                if (files[1] && files[1].bytes) FS.writeFile(levelName, files[1].bytes);
                if (files[2].bytes) FS.writeFile(music, files[2].bytes);
                var args = ['--no-render', '--level', levelName, '--music', music];
                if (replayBytes) {
                    FS.writeFile('game.kreplay', replayBytes);
                    args.push('--replay', 'game.kreplay');
                } else {
                    FS.writeFile('input.txt', files[0]);
                    args.push('--input', 'input.txt', '--turns', params.get('turns') || '300');
                }
                if (params.get('turnMs')) args.push('--turn-ms', params.get('turnMs'));
                var tracing = params.get('trace') === '1';
                if (tracing) args.push('--trace', 'trace.jsonl');
                var begun = performance.now();
                var exitCode = Module.callMain(args);
                var lines = tracing && exitCode === 0 ? FS.readFile('trace.jsonl', {encoding: 'utf8'}).split('\n') : [];
                if (lines.length && lines[lines.length - 1] === '') lines.pop();
                finishRun(exitCode, runnerLines, lines, performance.now() - begun);
            });
    }

    function finishRun(exitCode, errors, trace, milliseconds) {
        window.kestruneRun = {exitCode: exitCode, errors: errors, message: errors.join(' '), trace: trace,
                              milliseconds: milliseconds || 0};
        document.getElementById('trace').textContent = trace.join('\n');
        show(window.kestruneRun.message);
    }

    if (location.protocol === 'file:') {
        fatal('Kestrune: browsers load the game only from a web server: run make web-run and open the address it prints');
        return;
    }
    var runner = params.has('script') || params.has('replay');
    window.Module = {
        canvas: document.getElementById('canvas'),
        print: function (line) { console.log(line); },
        printErr: function (line) {
            if (runner) runnerLines.push(line);
            console.warn(line);
        },
        onAbort: function (what) {
            fatal('Kestrune: the game stopped: ' + what);
            if (runner && !window.kestruneRun) finishRun(-1, runnerLines.concat(['kestrune-run: ' + what]), []);
        }
    };
    // A first visit leaves the site with the browser: later ones start from
    // there, without the network.
    if ('serviceWorker' in navigator && !runner) navigator.serviceWorker.register('sw.js').catch(function () {});
    if (runner) {
        document.getElementById('loading').hidden = true;
        Module.onRuntimeInitialized = startRunner;
        loadProgram('kestrune-run.js');
    } else {
        loadGame();
    }
})();
