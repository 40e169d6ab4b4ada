# SPDX-License-Identifier: MIT
# make, make all:   builds everything in build (the game, the tests and the tools); installs
#                   nothing, and stops naming the Debian packages that are missing.
# make deps:        installs what make test needs.
# make run:         installs what building the game needs, builds and starts the game.
# make test:        also installs what the tests and tools need, builds and runs every test.
# make clang:       also installs clang; builds everything with clang in build-clang, warnings
#                   are errors, and runs every test there (the lint's clang-tidy reads it).
# make reliability: also installs clang; every test under the sanitizers, then the fuzzers.
# make web:         installs what building the site needs, builds it and serves it on
#                   http://127.0.0.1:8000/.
# make dist:        the source release, zovi-<version>.tar.gz, the web site,
#                   zovi-web-<version>.tar.gz, and SHA256SUMS of both in build-game; signed
#                   with ZOVI_SIGNING_KEY=KEY.
# make cross:       zovi-trace for i386, aarch64, s390x, 32-bit Windows and WebAssembly (node),
#                   under the trace tests.
# Only deps, run, web, test, clang, reliability and cross install packages; each command
# installs only the packages that are missing. In a package build, or without root and without
# sudo, they install nothing either: they stop, naming the packages that are missing.

# The Debian packages, one set per command; each set adds to the ones above it.
# The compiler and make: build-essential's, which every Debian package build has, so no
# package names them among its Build-Depends.
TOOLCHAIN_PACKAGES := g++ make
# Building and running the game: CMake, and the Qt 6 libraries and the sound server's library
# (libpulse) it links. The Build-Depends of the game alone (BUILD_TESTING=OFF).
GAME_BUILD_DEPENDS := \
	cmake pkgconf \
	qt6-base-dev libpulse-dev qt6-svg-dev libxcb1-dev
GAME_PACKAGES := $(TOOLCHAIN_PACKAGES) $(GAME_BUILD_DEPENDS)
# The web site (make web; make test and make cross build it too): Debian's emscripten with its
# node, and the icon renderer for the web app's icons.
WEB_BUILD_PACKAGES := emscripten binaryen nodejs librsvg2-bin
# The page's tests and benchmark: the two browsers the tests drive; their node drivers come
# from the npm registry, as tests/web/package-lock.json pins them, into build/node.
WEB_TEST_PACKAGES := chromium firefox-esr
# What the tests, zovi-trace and the benchmarks are built with: GoogleTest, Google Benchmark,
# nlohmann-json, Qt's private headers (the accessibility test) and Xlib (the X11 tests' own
# clients). With the game's, the Build-Depends of a package build that runs the tests a
# build daemon can (ctest -LE 'display|sound|packaging|web').
TEST_BUILD_DEPENDS := \
	libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
	qt6-base-private-dev libx11-dev
# The tools and servers the other tests run, and the lint's (.ci/lint: the formatting,
# clang-tidy, the shell scripts and the licences): a private X server and what drives it, weston and Qt's
# Wayland plugin (which the game's package recommends) for the window on Wayland, a private
# PulseAudio; dex to start the installed desktop entry as a menu does; for the real game, the
# accessibility bus and pyatspi: what a screen reader hears; the packaging checks' tools, and
# gnupg for the release's signatures.
TEST_PACKAGES := $(TEST_BUILD_DEPENDS) \
	xvfb xauth xdotool x11-utils imagemagick openbox pulseaudio pulseaudio-utils \
	weston qt6-wayland dex \
	dbus at-spi2-core python3-pyatspi \
	desktop-file-utils appstream devscripts dpkg-dev file lintian \
	valgrind python3 git clang-format clang-tidy shellcheck reuse licensecheck gnupg \
	$(WEB_BUILD_PACKAGES) $(WEB_TEST_PACKAGES)
# The clang build, the sanitizer builds and the fuzzers: clang and its runtime libraries.
RELIABILITY_PACKAGES := \
	clang libclang-rt-14-dev
# The cross check: Debian's cross compilers, qemu-user for aarch64 and s390x, and wine for
# Windows (wine32 is an i386 package, so the machine must take i386 packages).
CROSS_PACKAGES := \
	g++-i686-linux-gnu g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user \
	g++-mingw-w64-i686-posix wine wine32:i386
CROSS_TARGETS := i686-linux-gnu aarch64-linux-gnu s390x-linux-gnu i686-w64-mingw32 wasm32-emscripten

JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# Where packages are not to be installed, why. A package build must leave the machine as it
# is, root or not (pbuilder builds as root): dpkg-buildpackage exports dpkg-architecture's
# variables (DEB_BUILD_ARCH, DEB_HOST_ARCH, ...), and build daemons and debuild pass
# DEB_BUILD_OPTIONS. Without root and without sudo nothing can be installed.
ifneq ($(DEB_BUILD_ARCH)$(DEB_HOST_ARCH)$(DEB_BUILD_OPTIONS),)
NO_INSTALL := this is a package build
else ifeq ($(SUDO),sudo)
NO_INSTALL := $(shell command -v sudo >/dev/null || echo not root, and no sudo)
endif

# Another apt-get may hold dpkg's lock for a while (an upgrade, a second make): wait for it.
APT_GET := apt-get -o DPkg::Lock::Timeout=900

.PHONY: all deps-game deps deps-web deps-reliability deps-cross build test clang reliability cross run \
	web \
	dist clean

# The default goal, which debhelper runs when it finds a Makefile: it installs nothing.
all: build

# missing PACKAGES: a shell command that prints those of PACKAGES that are not installed.
missing = for p in $(1); do \
		dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q '^install ok installed' || echo "$$p"; \
	done

# install_missing PACKAGES: installs those of PACKAGES that are not installed yet; where
# NO_INSTALL says why not, stops naming them.
define install_missing
	@missing=$$($(call missing,$(1))); \
	if [ -n "$$missing" ]; then \
		if [ -n "$(NO_INSTALL)" ]; then \
			echo "Missing Debian packages:" $$missing >&2; \
			echo "Not installing them, as $(NO_INSTALL). Install them first, as root: apt-get install" $$missing >&2; \
			exit 1; \
		fi; \
		echo "Installing:" $$missing; \
		$(SUDO) $(APT_GET) update -q && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive $(APT_GET) install -y -q --no-install-recommends $$missing; \
	fi
endef

# require_installed PACKAGES: stops, naming those of PACKAGES that are missing and how to
# install them (make deps installs all of them). Off Debian (no dpkg-query) CMake says what
# it lacks.
define require_installed
	@command -v dpkg-query >/dev/null || exit 0; \
	missing=$$($(call missing,$(1))); \
	if [ -n "$$missing" ]; then \
		echo "Missing Debian packages:" $$missing >&2; \
		if [ -n "$(NO_INSTALL)" ]; then \
			echo "Install them first, as root: apt-get install" $$missing >&2; \
		else \
			echo "'make deps' installs them, or: sudo apt-get install" $$missing >&2; \
		fi; \
		exit 1; \
	fi
endef

deps-game:
	$(call install_missing,$(GAME_PACKAGES))

# npm comes with node's own packages of node, and as a package of its own with Debian's node.
define install_npm
	@command -v npm >/dev/null || { \
		if [ -n "$(NO_INSTALL)" ]; then \
			echo "npm is missing; not installing it, as $(NO_INSTALL). As root: apt-get install npm" >&2; \
			exit 1; \
		fi; \
		$(SUDO) $(APT_GET) update -q && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive $(APT_GET) install -y -q --no-install-recommends npm; }
endef

# The browser drivers for the page's tests, as the lockfile has them, in build/node; again
# only when the lockfile changed.
NODE_PACKAGES := build/node
define install_node_packages
	@mkdir -p $(NODE_PACKAGES)
	@if ! cmp -s tests/web/package-lock.json $(NODE_PACKAGES)/package-lock.json || \
		[ ! -d $(NODE_PACKAGES)/node_modules ]; then \
		if [ -n "$(NO_INSTALL)" ]; then \
			echo "The browser drivers are missing in $(NODE_PACKAGES); not installing them, as" \
				"$(NO_INSTALL). npm ci --prefix $(NODE_PACKAGES) installs them" \
				"(tests/web/package-lock.json)" >&2; \
			exit 1; \
		fi; \
		cp tests/web/package.json tests/web/package-lock.json $(NODE_PACKAGES)/ && \
		npm ci --prefix $(NODE_PACKAGES) --no-audit --no-fund; \
	fi
endef

# What make test needs.
deps:
	$(call install_missing,$(GAME_PACKAGES) $(TEST_PACKAGES))
	$(install_npm)
	$(install_node_packages)

deps-web:
	$(call install_missing,$(GAME_PACKAGES) $(WEB_BUILD_PACKAGES))

deps-reliability:
	$(call install_missing,$(GAME_PACKAGES) $(TEST_PACKAGES) $(RELIABILITY_PACKAGES))

deps-cross:
	@dpkg --print-foreign-architectures | grep -qx i386 || { \
		if [ -n "$(NO_INSTALL)" ]; then \
			echo "wine32 needs Debian's i386 architecture, not added here; as $(NO_INSTALL)," \
				"add it first, as root: dpkg --add-architecture i386" >&2; \
			exit 1; \
		fi; \
		$(SUDO) dpkg --add-architecture i386; \
	}
	$(call install_missing,$(GAME_PACKAGES) $(TEST_PACKAGES) $(CROSS_PACKAGES))

define build_default
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
endef

build:
	$(call require_installed,$(GAME_PACKAGES) $(TEST_PACKAGES))
	$(build_default)

# Every test in build; then the game without its window's X11 fixes, as where libxcb is
# absent, in build-no-x11: the window's tests offscreen, on Wayland and on Qt's own X11 support.
define build_web
	cmake --preset web
	cmake --build --preset web -j $(JOBS)
endef

# The site first: the page's tests (label web) play build-web/site.
test: deps
	$(build_web)
	$(build_default)
	ctest --preset default -j $(JOBS)
	cmake --preset no-x11
	cmake --build --preset no-x11 -j $(JOBS)
	ctest --preset no-x11 -j $(JOBS)

# make clang (CI runs it after make test): everything again with clang, whose warnings differ
# from g++'s, in build-clang; with the site and the browser drivers first, as in make test,
# for the page's tests.
clang: deps deps-reliability
	$(build_web)
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

# make reliability (CI runs it after make clang): every test again under AddressSanitizer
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
# in build-cross/ (WebAssembly in build-web, by the web preset), then run by this machine's trace tests: the golden scripts and every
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

# The game as a web site in build-web/site, served on 127.0.0.1:8000 until Ctrl-C.
WEB_PORT ?= 8000
web: deps-web
	$(build_web)
	node web/serve.mjs build-web/site $(WEB_PORT)

# The source release build-game/zovi-<version>.tar.gz, the files git tracks; beside it the web
# site ready for any static host, zovi-web-<version>.tar.gz, and SHA256SUMS of both; with
# ZOVI_SIGNING_KEY=KEY (a gpg key's id), their detached signatures too. The site comes first,
# so that the game's dist target, which writes the sums, finds both tarballs.
dist:
	$(call require_installed,$(GAME_PACKAGES) $(WEB_BUILD_PACKAGES) git $(if $(ZOVI_SIGNING_KEY),gnupg))
	cmake --preset web -DZOVI_DIST_DIR=$(CURDIR)/build-game
	cmake --build --preset web -j $(JOBS) --target dist_web
	cmake --preset game
	cmake --build --preset game --target dist

clean:
	rm -rf build build-*
