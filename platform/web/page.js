// The page around the game. It fetches the demo's level and music from
// beside itself into the program's in-memory file system, then starts the
// game (kestrune.js). A level or music the player picks or drops replaces
// the running one; a level that cannot be used shows the game's one line.
//
// With ?script=URL&turns=N (and &trace=1, &turnMs=MS, &level=URL) it runs
// the headless runner instead (kestrune-run.js, as kestrune-run
// --no-render): the same fixed-step turns, and the trace lines in
// window.kestruneRun for tests. With ?replay=URL (and &trace=1, &level=URL)
// the runner plays that replay.
'use strict';

(function () {
    var params = new URLSearchParams(location.search);
    var messageLine = document.getElementById('message');
    var level = 'LEVEL2_DEMO.PHD';
    var music = '05.ogg';

    function show(text) { messageLine.textContent = text || ''; }

    // Only files of this page's own site: an address cannot point the page
    // at another one.
    function ownUrl(text) {
        var url = new URL(text, location.href);
        return url.origin === location.origin ? url : null;
    }

    function fetchBytes(url) {
        return fetch(url).then(function (reply) {
            return reply.ok ? reply.arrayBuffer().then(function (b) { return new Uint8Array(b); }) : null;
        }, function () { return null; });
    }

    // File names become names in the file system's one folder.
    function fileName(name) { return name.replace(/[\/\\]/g, '_'); }

    function status() { return JSON.parse(UTF8ToString(Module._webStatus())); }

    function showStatus() { var s = status(); show(s.running ? '' : s.message); }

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
            return f ? f.arrayBuffer().then(function (b) { return new Uint8Array(b); }) : null;
        });
        Promise.all(reads).then(function (bytes) {
            // Nothing of the running level may be open while its files are replaced.
            Module._webStopLevel();
            if (newLevel) FS.writeFile(level = fileName(newLevel.name), bytes[0]);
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
        // The right button orbits the camera; the page's menu stays away.
        document.getElementById('canvas').addEventListener('contextmenu', function (e) { e.preventDefault(); });
    }

    function startGame() {
        Promise.all([fetchBytes(level), fetchBytes(music)]).then(function (files) {
            if (files[0]) FS.writeFile(level, files[0]);
            if (files[1]) FS.writeFile(music, files[1]);
            Module.callMain([]);
            showStatus();
            listenForFiles();
            window.kestruneStatus = status;
        });
    }

    function fetchText(url) {
        return fetchBytes(url).then(function (b) { return b && new TextDecoder().decode(b); });
    }

    function startRunner() {
        var script = params.has('script') && ownUrl(params.get('script'));
        var replay = params.has('replay') && ownUrl(params.get('replay'));
        var levelUrl = ownUrl(params.get('level') || level);
        var levelName = levelUrl ? fileName(decodeURIComponent(levelUrl.pathname.split('/').pop())) : level;
        var errors = [];
        Module.printErr = function (line) { errors.push(line); console.warn(line); };
        Promise.all([script && fetchText(script), levelUrl && fetchBytes(levelUrl), fetchBytes(music),
                     replay && fetchBytes(replay)])
            .then(function (files) {
                if (!files[0] && !files[3]) {
                    var what = replay ? 'the replay' : 'the input script';
                    window.kestruneRun = {exitCode: 2, errors: ['kestrune-run: cannot fetch ' + what], trace: []};
                    show(window.kestruneRun.errors[0]);
                    return;
                }
                if (files[1]) FS.writeFile(levelName, files[1]);
                if (files[2]) FS.writeFile(music, files[2]);
                var args = ['--no-render', '--level', levelName, '--music', music];
                if (files[3]) {
                    FS.writeFile('game.kreplay', files[3]);
                    args.push('--replay', 'game.kreplay');
                } else {
                    FS.writeFile('input.txt', files[0]);
                    args.push('--input', 'input.txt', '--turns', params.get('turns') || '300');
                }
                if (params.get('turnMs')) args.push('--turn-ms', params.get('turnMs'));
                var tracing = params.get('trace') === '1';
                if (tracing) args.push('--trace', 'trace.jsonl');
                var started = performance.now();
                var exitCode = Module.callMain(args);
                var lines = tracing && exitCode === 0 ? FS.readFile('trace.jsonl', {encoding: 'utf8'}).split('\n') : [];
                if (lines.length && lines[lines.length - 1] === '') lines.pop();
                window.kestruneRun = {exitCode: exitCode, errors: errors, trace: lines,
                                      milliseconds: performance.now() - started};
                document.getElementById('trace').textContent = lines.join('\n');
                show(errors.join(' '));
            });
    }

    if (location.protocol === 'file:') {
        show('Kestrune: browsers load the game only from a web server: run make web-run and open the address it prints');
        return;
    }
    var runner = params.has('script') || params.has('replay');
    window.Module = {
        canvas: document.getElementById('canvas'),
        print: function (line) { console.log(line); },
        printErr: function (line) { console.warn(line); },
        onRuntimeInitialized: runner ? startRunner : startGame,
        onAbort: function (what) { show('Kestrune: the program stopped: ' + what); }
    };
    var program = document.createElement('script');
    program.src = runner ? 'kestrune-run.js' : 'kestrune.js';
    document.body.appendChild(program);
})();
