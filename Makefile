# SPDX-License-Identifier: MIT
# make run:         installs what building the game needs, builds and starts the game.
# make test:        also installs what the tests and tools need, builds and runs every test.
# make reliability: also installs clang; every test under the sanitizers, then the fuzzers.
# make dist:        the source release, zovi-<version>.tar.gz, in build-game.
# make cross:       zovi-trace for i386, aarch64, s390x and 32-bit Windows, under the trace tests.

# The Debian packages, one set per command; each set adds to the ones above it.
# Building and running the game: the compiler, CMake and the Qt 6 libraries it links.
GAME_PACKAGES := \
	cmake g++ make pkgconf \
	qt6-base-dev qt6-multimedia-dev qt6-svg-dev libxcb1-dev
# The tests, zovi-trace, the benchmarks, the packaging checks and the lint (.ci/lint); weston
# and Qt's Wayland plugin (which the game's package recommends) for the window on Wayland.
TEST_PACKAGES := \
	libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
	xvfb xauth xdotool x11-utils imagemagick libx11-dev openbox pulseaudio \
	weston qt6-wayland \
	desktop-file-utils appstream devscripts dpkg-dev file lintian \
	valgrind python3 git clang-format shellcheck
# The sanitizer builds and the fuzzers: clang and its runtime libraries.
RELIABILITY_PACKAGES := \
	clang libclang-rt-14-dev
# The cross check: Debian's cross compilers, qemu-user for aarch64 and s390x, and wine for
# Windows (wine32 is an i386 package, so the machine must take i386 packages).
CROSS_PACKAGES := \
	g++-i686-linux-gnu g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user \
	g++-mingw-w64-i686-posix wine wine32:i386
CROSS_TARGETS := i686-linux-gnu aarch64-linux-gnu s390x-linux-gnu i686-w64-mingw32

JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps-game deps deps-reliability deps-cross build test reliability cross run dist clean

all: build

# install_missing PACKAGES: installs those of PACKAGES that are not installed yet.
define install_missing
	@missing=$$(for p in $(1); do \
		dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q '^install ok installed' || echo "$$p"; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps-game:
	$(call install_missing,$(GAME_PACKAGES))

# What make test needs.
deps:
	$(call install_missing,$(GAME_PACKAGES) $(TEST_PACKAGES))

deps-reliability:
	$(call install_missing,$(GAME_PACKAGES) $(TEST_PACKAGES) $(RELIABILITY_PACKAGES))

deps-cross:
	@dpkg --print-foreign-architectures | grep -qx i386 || $(SUDO) dpkg --add-architecture i386
	$(call install_missing,$(GAME_PACKAGES) $(TEST_PACKAGES) $(CROSS_PACKAGES))

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Then the game without its window's X11 fixes, as where libxcb is absent, in build-no-x11:
# the window's tests offscreen, on Wayland and on Qt's own X11 support.
test: build
	ctest --preset default -j $(JOBS)
	cmake --preset no-x11
	cmake --build --preset no-x11 -j $(JOBS)
	ctest --preset no-x11 -j $(JOBS)

# make reliability (CI runs it after make test): every test again under AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan, then each fuzzer for FUZZ_SECONDS from its
# committed corpus in build-fuzz (clang, libFuzzer).
FUZZ_SECONDS ?= 30

reliability: deps-reliability
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset fuzz -DZOVI_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz -j $(JOBS)
	ctest --test-dir build-fuzz/fuzz -j $(JOBS) --output-on-failure

# make cross (CI runs it after make reliability): zovi-trace built for each of CROSS_TARGETS
# in build-cross/, then run by this machine's trace tests: the golden scripts and every
# script case must give the same bytes as here (tests/trace/cross_check.sh).
cross: deps-cross
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target zovi_trace_tests
	tests/trace/cross_check.sh . build/tests/trace/zovi_trace_tests build-cross $(CROSS_TARGETS)

# The game alone, in build-game: none of the test packages are needed.
run: deps-game
	cmake --preset game
	cmake --build --preset game -j $(JOBS)
	./build-game/app/zovi

# The source release build-game/zovi-<version>.tar.gz: the files git tracks.
dist: deps-game
	$(call install_missing,git)
	cmake --preset game
	cmake --build --preset game --target dist

clean:
	rm -rf build build-*
