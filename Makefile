# The two commands of the README: `make run` and `make test`. Both install what is
# missing first, so a fresh Debian machine needs nothing else.
BUILD      ?= build
ASAN_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
TYPE       ?= RelWithDebInfo
# Optimised with line tables only: enough for a stack trace or a profile, and the build
# takes about a third less time than with full debug information.
REL_FLAGS  ?= -O2 -g1 -DNDEBUG
JOBS       ?= $(shell nproc)
FRAMES     ?= 1800
SHOTS      ?= out/screenshots
# The sanitizer build: optimised a little, as the sanitizers advise, so that the long
# end-to-end tests run in a fraction of the time, with line tables for the reports. It is
# compiled with clang, which instruments for the undefined-behaviour checks in half the
# time GCC takes.
ASAN_CC    ?= clang
ASAN_CXX   ?= clang++
ASAN_FLAGS ?= -O1 -gline-tables-only -fno-omit-frame-pointer
# The full playthrough runs under the sanitizers at the phone's size only: the other four
# devices play the same code at other sizes, and the main build plays all five. The names
# sweep's sample sorts what runs of the game say, which the main build shows: under the
# sanitizers it would play the whole game once per kind of name on both cores, where the
# tests of lost pieces and names already take the same paths through the code.
ASAN_SKIP  ?= FullPlaythroughDeviceTest|names_sweep_sample
# The thread sanitizer's build: the platform libraries and the tests of the renderer, the
# hosts, the worker pool and the stores it fills, the media and the library loads only,
# which is where threads share work.
TSAN_FLAGS ?= -O1 -g1 -fno-omit-frame-pointer
# The sanitizer build also carries the fuzzers' coverage and builds the fuzz targets (clang
# only), so that CI's fuzz smoke links them from its objects rather than compiling the whole
# game a third time.
ASAN_FUZZ  ?= $(if $(findstring clang,$(ASAN_CXX)),ON,OFF)

.PHONY: all deps configure configure-game build build-game run test test-sanitize test-tsan bench format format-check clean

all: build

deps:
	@scripts/install-deps

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) \
		"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(REL_FLAGS)" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(REL_FLAGS)"

# The developers' and CI's builds stop at a warning. `make run` leaves the build folder's
# choice as it is (off in a fresh one), so a user's newer compiler with a new warning still
# builds the game, and a developer's folder is not rebuilt when they play.
configure: deps
	@$(CONFIGURE) -DPELAGRIN_WERROR=ON > /dev/null

configure-game: deps
	@$(CONFIGURE) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

build-game: configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target playable

run: build-game
	@scripts/run-demo $(BUILD) $(FRAMES) $(SHOTS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The demo game is the same whoever writes it: when the main build has written it, the
# sanitizer build copies it rather than compiling and running the generator again.
DEMO_FROM   = $(if $(wildcard $(BUILD)/demo-app.stamp),$(abspath $(BUILD))/demo-app,)

test-sanitize: deps
	@if [ -f $(ASAN_BUILD)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*$(ASAN_CXX)$$' $(ASAN_BUILD)/CMakeCache.txt; then \
		echo "$(ASAN_BUILD) was configured with another compiler: starting it afresh"; rm -rf $(ASAN_BUILD); fi
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPELAGRIN_SANITIZE=ON -DPELAGRIN_FUZZ=$(ASAN_FUZZ) -DPELAGRIN_BENCH=OFF \
		-DPELAGRIN_WERROR=ON -DCMAKE_C_COMPILER=$(ASAN_CC) -DCMAKE_CXX_COMPILER=$(ASAN_CXX) \
		"-DPELAGRIN_DEMO_APP_FROM=$(DEMO_FROM)" \
		"-DCMAKE_CXX_FLAGS_DEBUG=$(ASAN_FLAGS)" "-DCMAKE_C_FLAGS_DEBUG=$(ASAN_FLAGS)" > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) $(if $(ASAN_SKIP),-E '$(ASAN_SKIP)',)

test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPELAGRIN_TSAN=ON -DPELAGRIN_BENCH=OFF -DPELAGRIN_WERROR=ON \
		"-DCMAKE_CXX_FLAGS_DEBUG=$(TSAN_FLAGS)" "-DCMAKE_C_FLAGS_DEBUG=$(TSAN_FLAGS)" > /dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target tsan_tests
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS)

# The tree's layout, as .clang-format gives it with the pinned formatter (a few seconds).
format-check: deps
	@scripts/format-check

format: deps
	@scripts/format-check --fix

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) out
