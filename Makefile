# SPDX-License-Identifier: MIT
# make test: installs what is missing (Debian 12), configures, builds and runs every test.
# make run:  installs what is missing, builds and starts the game.

# Debian packages the build, the tests and the tools need.
PACKAGES := cmake g++ make pkgconf git \
	libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
	qt6-base-dev qt6-multimedia-dev qt6-svg-dev libgl-dev \
	xvfb xauth xdotool x11-utils imagemagick libx11-dev libxcb1-dev openbox \
	clang libclang-rt-14-dev valgrind python3 pulseaudio \
	desktop-file-utils appstream devscripts dpkg-dev file

JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps build test reliability run clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q '^install ok installed' || echo "$$p"; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

# make reliability (CI runs it after make test): every test again under AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan, then each fuzzer for FUZZ_SECONDS from its
# committed corpus in build-fuzz (clang, libFuzzer).
FUZZ_SECONDS ?= 30

reliability: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset fuzz -DZOVI_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz -j $(JOBS)
	ctest --test-dir build-fuzz/fuzz -j $(JOBS) --output-on-failure

run: build
	./build/app/zovi

clean:
	rm -rf build build-*
