#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's scenarios (browser_test.mjs) in one browser, once the tools are there.
# browser.sh chromium|firefox SITE_DIR NODE_MODULES ZOVI_TRACE_JS
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=tests/common.sh
source "$here/../common.sh"

engine=$1 site=$2 modules=$3 trace=$4
need node nodejs
case $engine in
    chromium) need chromium chromium ;;
    firefox) need firefox-esr firefox-esr ;;
    *) fail "no such browser: $engine" ;;
esac
[[ -f $site/index.html && -f $trace ]] ||
    fail "no site in $site: cmake --preset web && cmake --build --preset web builds it (make test does)"
[[ -d $modules/playwright-core && -d $modules/puppeteer-core ]] ||
    fail "the browser drivers are not in $modules: make deps installs them from tests/web/package-lock.json"
exec node "$here/browser_test.mjs" "$engine" "$site" "$modules" "$trace"
