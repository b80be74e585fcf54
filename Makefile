# The two commands of the README: `make run` and `make test`. Both install what is
# missing first, so a fresh Debian machine needs nothing else.
BUILD      ?= build
ASAN_BUILD ?= build-sanitize
TYPE       ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
FRAMES     ?= 1800
SHOTS      ?= out/screenshots
# The sanitizer build: optimised a little, as the sanitizers advise, so that the long
# end-to-end tests run in a fraction of the time, with line tables for the reports.
ASAN_FLAGS ?= -O1 -g1 -fno-omit-frame-pointer

.PHONY: all deps configure build run test test-sanitize bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-demo $(BUILD) $(FRAMES) $(SHOTS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPELAGRIN_SANITIZE=ON -DPELAGRIN_BENCH=OFF \
		"-DCMAKE_CXX_FLAGS_DEBUG=$(ASAN_FLAGS)" "-DCMAKE_C_FLAGS_DEBUG=$(ASAN_FLAGS)" > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) out
