# The two commands a newcomer needs: `make run` and `make test`.
.PHONY: run test build deps fuzz bench soak web web-run

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps

# The release build in build/: the game, its tools and the files to play.
build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	cd build && ./kestrune

# Every test: the native suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the Windows build with its tests under Wine, then the browser build's
# page in headless Chromium.
test: build
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure --timeout 900 -j $(JOBS)
	@if [ -f scripts/test-windows ]; then bash scripts/test-windows; fi
	@JOBS=$(JOBS) bash scripts/test-web
	@bash scripts/check-clean-checkout

fuzz: deps
	@bash scripts/fuzz

bench: build
	@bash scripts/bench

soak: build
	@bash scripts/soak

# The browser build in build-web/: the page, the game and the runner as wasm,
# and the demo's level and music, which the native kestrune-mkdemo makes.
web: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 >/dev/null
	@cmake --build build -j $(JOBS) --target demo-content
	@JOBS=$(JOBS) bash scripts/build-web

# Serves build-web/ on 127.0.0.1 and prints the address to open.
web-run: web
	@node scripts/serve-web.mjs build-web 8080
