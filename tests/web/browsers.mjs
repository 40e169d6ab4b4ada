// SPDX-License-Identifier: MIT
// The browsers the page's tests and benchmark drive, both Debian's, behind one small
// interface: chromium through playwright-core, firefox-esr through puppeteer-core over
// WebDriver BiDi. No browser is ever downloaded: each is started from PATH, or from
// ZOVI_CHROMIUM / ZOVI_FIREFOX.
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {resolve} from 'node:path';

// The network here refuses a browser's own connections: none are made.
const kChromiumFlags = ['--disable-background-networking', '--disable-component-update',
                        '--disable-sync', '--no-first-run', '--disable-quic'];

function onPath(name) {
  return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
}

// A page, whichever the driver. `options`: width, height, scale (device pixel ratio),
// touch, before (a function run in the page before its scripts, with `beforeArg`).
class Page {
  constructor(kind, page, extra = {}) {
    this.kind = kind;
    this.page = page;
    this.extra = extra;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => {
      const type = typeof message.type === 'function' ? message.type() : message.type;
      if (type === 'error') {
        this.errors.push(message.text());
      }
    });
  }

  goto(url) {
    return this.page.goto(url);
  }

  reload() {
    return this.page.reload();
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  waitFor(fn, arg, timeout = 10000) {
    return this.kind === 'chromium'
      ? this.page.waitForFunction(fn, arg, {timeout})
      : this.page.waitForFunction(fn, {timeout}, arg);
  }

  keyDown(key) {
    return this.page.keyboard.down(key);
  }

  keyUp(key) {
    return this.page.keyboard.up(key);
  }

  // A key, with any modifiers held before it: 'Shift+Tab'.
  async press(keys) {
    const modifiers = keys.split('+');
    const key = modifiers.pop();
    for (const modifier of modifiers) {
      await this.page.keyboard.down(modifier);
    }
    await this.page.keyboard.press(key);
    for (const modifier of modifiers.reverse()) {
      await this.page.keyboard.up(modifier);
    }
  }

  // A finger put down at (x, y) CSS pixels and held; then lifted.
  async touchStart(x, y) {
    if (this.kind === 'chromium') {
      this.touch = this.touch ?? await this.page.context().newCDPSession(this.page);
      await this.touch.send('Input.dispatchTouchEvent',
                            {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
    } else {
      this.finger = await this.page.touchscreen.touchStart(x, y);
    }
  }

  async touchEnd() {
    if (this.kind === 'chromium') {
      await this.touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    } else {
      await this.finger.end();
    }
  }

  click(selector) {
    return this.page.click(selector);
  }

  async tap(selector) {
    if (this.kind === 'chromium') {
      await this.page.tap(selector);
    } else {
      await this.page.locator(selector).click();
    }
  }

  close() {
    return this.extra.context ? this.extra.context.close() : this.page.close();
  }
}

export async function launch(kind, nodeModules) {
  const require = createRequire(`${resolve(nodeModules)}/`);
  if (kind === 'chromium') {
    const {chromium} = require('playwright-core');
    const executablePath = process.env.ZOVI_CHROMIUM || onPath('chromium');
    // Chromium refuses to start as root with its sandbox: only then is it left off.
    const rootOnly = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
    const browser = await chromium.launch({executablePath, args: [...kChromiumFlags, ...rootOnly]});
    return {
      kind,
      version: browser.version(),
      async open(options = {}) {
        const context = await browser.newContext({
          viewport: {width: options.width ?? 800, height: options.height ?? 600},
          deviceScaleFactor: options.scale ?? 1,
          hasTouch: Boolean(options.touch),
          isMobile: Boolean(options.touch),
        });
        const page = await context.newPage();
        if (options.before) {
          await page.addInitScript(options.before, options.beforeArg);
        }
        return new Page(kind, page, {context});
      },
      close: () => browser.close(),
    };
  }
  const puppeteer = require('puppeteer-core');
  const executablePath = process.env.ZOVI_FIREFOX || onPath('firefox-esr');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath, headless: true, protocol: 'webDriverBiDi',
    extraPrefsFirefox: {
      // No update checks, telemetry or other calls home on this closed network.
      'app.update.enabled': false, 'browser.shell.checkDefaultBrowser': false,
      'datareporting.policy.dataSubmissionEnabled': false, 'toolkit.telemetry.enabled': false,
      'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
    },
  });
  return {
    kind,
    version: await browser.version(),
    async open(options = {}) {
      const page = await browser.newPage();
      await page.setViewport({width: options.width ?? 800, height: options.height ?? 600,
                              deviceScaleFactor: options.scale ?? 1,
                              hasTouch: Boolean(options.touch), isMobile: Boolean(options.touch)});
      if (options.before) {
        await page.evaluateOnNewDocument(options.before, options.beforeArg);
      }
      return new Page(kind, page);
    },
    close: () => browser.close(),
  };
}
