# SPDX-License-Identifier: MIT
# make run:         installs what building the game needs, builds and starts the game.
# make test:        also installs what the tests and tools need, builds and runs every test.
# make reliability: also installs clang; every test under the sanitizers, then the fuzzers.
# make dist:        the source release, zovi-<version>.tar.gz, in build-game.

# The Debian packages, one set per command; each set adds to the ones above it.
# Building and running the game: the compiler, CMake, and the Qt 6 libraries and the sound
# server's library (libpulse) it links.
GAME_PACKAGES := \
	cmake g++ make pkgconf \
	qt6-base-dev libpulse-dev qt6-svg-dev libxcb1-dev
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

JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps-game deps deps-reliability build test reliability run dist clean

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

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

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
