# The two commands a newcomer needs: `make run` and `make test`.
.PHONY: run test build deps fuzz bench soak install uninstall package package-windows web web-run

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps

# The release build in build/, configured for every target below.
configure_release = cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 >/dev/null

# Everything in build/: the game, its tools, tests, benchmarks and the files to play.
build: deps
	@$(configure_release)
	@cmake --build build -j $(JOBS)

# Only what it runs: the game and the demo level with its music.
run: deps
	@$(configure_release)
	@cmake --build build -j $(JOBS) --target kestrune demo-content
	cd build && ./kestrune

# Every test: the native suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the Windows build with its tests under Wine, then the packages, then
# the browser build's page in headless Chromium.
test: build
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON -DKESTRUNE_WARNINGS_AS_ERRORS=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure --timeout 900 -j $(JOBS)
	@if [ -f scripts/test-windows ]; then bash scripts/test-windows; fi
	@JOBS=$(JOBS) bash scripts/test-packages
	@JOBS=$(JOBS) bash scripts/test-web
	@bash scripts/check-clean-checkout

fuzz: deps
	@bash scripts/fuzz

bench: build
	@bash scripts/bench

soak: build
	@bash scripts/soak

# Installs the game, its tools, the demo level and music, the menu entry, the
# icons and the manuals under PREFIX (DESTDIR in front, if set); asks for
# sudo only to copy into a folder you cannot write.
PREFIX ?= /usr/local
install: deps
	@PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" JOBS=$(JOBS) bash scripts/install

# Removes what the last `make install` installed.
uninstall:
	@bash scripts/uninstall

# build/kestrune_VERSION_amd64.deb and build/kestrune-VERSION-linux-x86_64.tar.gz.
package: deps
	@JOBS=$(JOBS) bash scripts/package

# build-win/kestrune-VERSION-windows.zip: unzip the folder, double-click kestrune.exe.
package-windows: deps
	@JOBS=$(JOBS) bash scripts/package-windows

# The browser build in build-web/: the site (the page, the game as wasm, the
# demo's level and music, which the native kestrune-mkdemo makes) in
# build-web/site/, and beside it the runner for the page's tests.
web: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 >/dev/null
	@cmake --build build -j $(JOBS) --target demo-content
	@JOBS=$(JOBS) bash scripts/build-web

# Serves the site, build-web/site/, on 127.0.0.1 and prints the address to open.
web-run: web
	@node scripts/serve-web.mjs build-web/site 8080
