// The page around the program, in headless Chromium: how it opens (from disk, from a server, in
// one request), how it fails (no WebAssembly, a file missing, a script blocked or turned off, the
// program stopping), what a served page adds (the manifest and its icons, the service worker and
// an offline reload) and its colour modes (dark, forced colours).
//
//   node page_tests.js SITE SPLIT_SITE
//
// SITE is the shipped folder (quelmire.html and what a served page adds), SPLIT_SITE the same
// program as a page with its script and .wasm beside it. Each scenario gets a fresh browser
// context; the servers listen on 127.0.0.1 only. Prints one line per scenario and a closing
// "N passed, N failed".
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {requireBrowser, serve, check, equal, runScenarios, watch} = require('./page_harness.js');

const [puppeteer] = requireBrowser('puppeteer-core');

// A copy of a site without some of its files.
function siteWithout(root, ...names) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'quelmire-site-'));
  for (const name of fs.readdirSync(root)) {
    if (!names.includes(name)) fs.copyFileSync(path.join(root, name), path.join(copy, name));
  }
  return copy;
}

const ready = (page, timeout = 10000) =>
  page.waitForSelector('html[data-ready="true"]', {timeout});

// What the page says in place of the program, once it says it: the line and whether the loading
// line is gone.
async function failureShown(page, timeout = 10000) {
  await page.waitForSelector('html[data-failed="true"]', {timeout});
  return page.evaluate(() => ({
    text: document.getElementById('qm-failed').textContent,
    visible: document.getElementById('qm-failed').checkVisibility(),
    loading: document.getElementById('qm-loading') !== null,
  }));
}

// Types into a field by its accessible name and presses a button by its text, as a user does.
async function evaluateDamages(page, param, min, max) {
  for (const [name, text] of [['Param', param], ['Min. Value', min], ['Max. Value', max]]) {
    await page.click(`input[aria-label="${name}"]`, {clickCount: 3});
    await page.keyboard.type(text);
  }
  const buttons = await page.$$('.qm-window:not([inert]) button.qm-button');
  for (const b of buttons) {
    if ((await b.evaluate((e) => e.textContent)) === 'Evaluate Damages') await b.click();
  }
  return page.$eval('input[aria-label="Duration"]', (e) => e.value);
}

// A first visit to the served page, until its service worker has taken it over.
async function visitServed(page, server) {
  await page.goto(server.url + 'quelmire.html');
  await ready(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
}

// A reload with no network: the page comes from the service worker and works.
async function reloadOffline(page) {
  await page.setOfflineMode(true);
  const answer = await page.reload();
  check(answer.fromServiceWorker(), 'the page came from the service worker');
  await ready(page);
  equal(await evaluateDamages(page, '75', '256', '512'), '3', 'Duration after Evaluate Damages offline');
}

// The sentences, by what they must name: what went wrong and what to do.
const kSays = {
  noWasm: /needs WebAssembly.*: open the page in a current browser/,
  fromDisk: /^Opened from disk, this page cannot load quelmire\.wasm: open quelmire\.html/,
  missingWasm: /could not load quelmire\.wasm: put every file of the site in one folder/,
  missingScript: /could not load quelmire\.js: put every file of the site in one folder/,
  crashed: /^Quelmire stopped after an internal error: reload the page/,
};

// ---- The scenarios. Each gets {context, site, split, errors}; errors collects page errors and
// console errors, which fail a scenario that expects none.

const kScenarios = [
  ['quelmire.html opened from disk starts, with its favicon inside it', async ({context, site, errors}) => {
    const page = await context.newPage();
    watch(page, errors);
    const requested = [];
    page.on('request', (r) => requested.push(r.url()));
    await page.goto('file://' + path.join(site, 'quelmire.html'));
    await ready(page);
    equal(await evaluateDamages(page, '75', '256', '512'), '3', 'Duration after Evaluate Damages');
    equal(requested.map((u) => path.basename(new URL(u).pathname))
              .filter((n) => !n.startsWith('data:') && n !== ''), ['quelmire.html'],
          'files requested from disk');
    check(await page.$eval('link[rel="icon"]:not([type])', (l) => l.href.startsWith('data:image/x-icon')),
          'the favicon is held in the page');
    equal(errors, [], 'errors');
  }],

  ['without Uint8Array.fromBase64 (browsers before it) the page unpacks its program all the same', async ({context, site, errors}) => {
    const page = await context.newPage();
    watch(page, errors);
    await page.evaluateOnNewDocument(() => { delete Uint8Array.fromBase64; });
    await page.goto('file://' + path.join(site, 'quelmire.html'));
    await ready(page);
    equal(await evaluateDamages(page, '7', '256', '512'), '0.28', 'Duration after Evaluate Damages');
    equal(errors, [], 'errors');
  }],

  ['served, quelmire.html is one request until it is ready; the favicon is never fetched', async ({context, site, split, errors}) => {
    for (const [root, entry, before, favicons] of [
      [site, 'quelmire.html', [], 0],
      [split, '', ['quelmire.js', 'quelmire.wasm'], 0],
    ]) {
      const server = await serve(root);
      try {
        const page = await context.newPage();
        watch(page, errors);
        await page.goto(server.url + entry);
        await ready(page);
        // What the page fetched beside its document before it was ready.
        equal(await page.evaluate(() => {
          const at = performance.getEntriesByName('quelmire-ready')[0].startTime;
          return performance.getEntriesByType('resource').filter((r) => r.startTime <= at)
              .map((r) => new URL(r.name).pathname.slice(1)).sort();
        }), before, `fetched before ready (${entry || 'split'})`);
        await new Promise((r) => setTimeout(r, 300));  // the tab's icon is set after the showing
        equal(server.requests['/favicon.ico'] || 0, favicons, `favicon requests (${entry || 'split'})`);
        await page.close();
      } finally {
        server.close();
      }
    }
    equal(errors, [], 'errors');
  }],

  ['without WebAssembly the page says so, one file or split', async ({context, site, split}) => {
    for (const [root, entry] of [[site, 'quelmire.html'], [split, '']]) {
      const server = await serve(root);
      try {
        const page = await context.newPage();
        await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
        await page.goto(server.url + entry);
        const shown = await failureShown(page);
        check(kSays.noWasm.test(shown.text), `the sentence: ${shown.text}`);
        check(shown.visible && !shown.loading, 'shown in place of the loading line');
        await page.close();
      } finally {
        server.close();
      }
    }
  }],

  ['the split page opened from disk names the file it cannot load and the one to open', async ({context, split}) => {
    const page = await context.newPage();
    await page.goto('file://' + path.join(split, 'index.html'));
    const shown = await failureShown(page);
    check(kSays.fromDisk.test(shown.text), `the sentence: ${shown.text}`);
  }],

  ['a file missing beside the split page: the page names it', async ({context, split}) => {
    for (const [missing, says] of [['quelmire.wasm', kSays.missingWasm],
                                   ['quelmire.js', kSays.missingScript]]) {
      const root = siteWithout(split, missing);
      const server = await serve(root);
      try {
        const page = await context.newPage();
        await page.goto(server.url);
        const shown = await failureShown(page);
        check(says.test(shown.text), `without ${missing}: ${shown.text}`);
        check(!shown.loading, 'the loading line gone');
        await page.close();
      } finally {
        server.close();
        fs.rmSync(root, {recursive: true, force: true});
      }
    }
  }],

  ['a script blocked by the client, or turned off, or refused by the server: the page says what to do', async ({context, site, split}) => {
    let server = await serve(split);
    try {
      const page = await context.newPage();
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('.js') ? r.abort('blockedbyclient') : r.continue()));
      await page.goto(server.url);
      const shown = await failureShown(page);
      check(kSays.missingScript.test(shown.text), `blocked: ${shown.text}`);
      await page.close();
    } finally {
      server.close();
    }
    server = await serve(site);
    try {
      const page = await context.newPage();
      await page.setJavaScriptEnabled(false);
      await page.goto(server.url + 'quelmire.html');
      const noScript = await page.evaluate(() => document.querySelector('noscript').textContent
                                                      .replace(/\s+/g, ' '));
      check(/needs JavaScript: allow scripts for this page and reload it/.test(noScript),
            `without JavaScript: ${noScript}`);
      check(await page.$eval('#qm-loading', (e) => e.checkVisibility()), 'the loading line stays');
      await page.close();
    } finally {
      server.close();
    }
    // A server whose policy allows no script: nothing of the page runs, and after a while the
    // loading line says what to do.
    server = await serve(site, {'Content-Security-Policy': "script-src 'none'"});
    try {
      const page = await context.newPage();
      await page.goto(server.url + 'quelmire.html');
      const hint = () => page.$eval('#qm-loading span', (e) => e.checkVisibility({visibilityProperty: true}));
      check(!(await hint()), 'at first only "Loading"');
      await page.waitForFunction(() => document.querySelector('#qm-loading span').checkVisibility(
          {visibilityProperty: true}), {timeout: 15000});
      check(/allow scripts for this page and reload it/.test(
                await page.$eval('#qm-loading', (e) => e.innerText)), 'the hint');
      await page.close();
    } finally {
      server.close();
    }
  }],

  ['the program stopping while it runs: the page says so and takes no more input', async ({context, site}) => {
    const server = await serve(site);
    try {
      const page = await context.newPage();
      await page.goto(server.url + 'quelmire.html');
      await ready(page);
      check(!(await page.$eval('#qm-failed', (e) => e.checkVisibility())), 'no failure at first');
      // The fields become unreadable: the next command's import throws inside the program.
      await page.evaluate(() => {
        Object.defineProperty(HTMLInputElement.prototype, 'value', {
          get() { throw new Error('unreadable field'); }, configurable: true});
      });
      const buttons = await page.$$('button.qm-button');
      for (const b of buttons) {
        if ((await b.evaluate((e) => e.textContent)) === 'Evaluate Damages') await b.click();
      }
      const shown = await failureShown(page, 5000);
      check(kSays.crashed.test(shown.text), `the sentence: ${shown.text}`);
      check(await page.$eval('#qm-desktop', (d) => d.inert), 'the windows take no more input');
      await page.close();
    } finally {
      server.close();
    }
  }],

  ['ending normally is no failure', async ({context, site, errors}) => {
    const page = await context.newPage();
    watch(page, errors);
    await page.goto('file://' + path.join(site, 'quelmire.html'));
    await ready(page);
    await page.keyboard.press('Escape');
    await page.waitForSelector('html[data-ended="true"]');
    await new Promise((r) => setTimeout(r, 200));
    check(!(await page.$eval('#qm-failed', (e) => e.checkVisibility())), 'no failure line');
    equal(errors, [], 'errors');
  }],

  ['a slow load shows that it is loading until the calculator is there', async ({context, site}) => {
    const server = await serve(site);
    try {
      const page = await context.newPage();
      await page.emulateNetworkConditions(puppeteer.PredefinedNetworkConditions['Slow 3G']);
      page.goto(server.url + 'quelmire.html').catch(() => {});
      // Painted while loading: the loading line, before the calculator is ready.
      await page.waitForFunction(() => {
        const line = document.getElementById('qm-loading');
        return line && line.checkVisibility({visibilityProperty: true}) &&
               !document.documentElement.dataset.ready;
      }, {timeout: 15000, polling: 50});
      await ready(page, 30000);
      check(!(await page.$('#qm-loading')), 'the loading line gone once ready');
      await page.close();
    } finally {
      server.close();
    }
  }],

  ['served, the manifest reads without error and its icons are the program icon at their sizes', async ({browser, site, errors}) => {
    // Installability is judged in a normal profile, not a private context.
    const context = browser.defaultBrowserContext();
    const server = await serve(site);
    try {
      const page = await context.newPage();
      watch(page, errors);
      await page.goto(server.url + 'quelmire.html');
      await ready(page);
      await page.waitForSelector('link[rel="manifest"]');
      const session = await page.createCDPSession();
      const manifest = await session.send('Page.getAppManifest');
      equal(manifest.errors, [], 'manifest errors');
      check(manifest.url.endsWith('/manifest.webmanifest'), `manifest URL ${manifest.url}`);
      const data = JSON.parse(manifest.data);
      equal([data.name, data.display, data.start_url], ['Quelmire', 'standalone', 'quelmire.html'],
            'name, display, start');
      check(/^#[0-9a-f]{6}$/i.test(data.theme_color), 'a theme colour');
      equal(await page.$eval('meta[name="theme-color"]', (m) => m.content), data.theme_color,
            'the page\'s theme colour is the manifest\'s');
      const installability = await session.send('Page.getInstallabilityErrors');
      equal(installability.installabilityErrors, [], 'installability errors');
      // Each icon at its stated size, and, brought down to 32 pixels, the drawn 32-pixel image of
      // the favicon that the page holds: the same shape (opaque where it is) in the same colours.
      for (const icon of data.icons) {
        const result = await page.evaluate(async (src) => {
          const load = (url) => new Promise((resolve, reject) => {
            const image = new Image();
            image.onload = () => resolve(image);
            image.onerror = reject;
            image.src = url;
          });
          const icon = await load(src);
          const ico = await load(document.querySelector('link[rel="icon"]:not([type])').href);
          const pixels = (image) => {
            const canvas = document.createElement('canvas');
            canvas.width = canvas.height = 32;
            const c = canvas.getContext('2d');
            c.drawImage(image, 0, 0, 32, 32);
            return c.getImageData(0, 0, 32, 32).data;
          };
          const small = pixels(icon), drawn = pixels(ico);
          let shapeAgrees = 0, colour = 0, both = 0;
          for (let i = 0; i < 32 * 32 * 4; i += 4) {
            const a = small[i + 3] > 127, b = drawn[i + 3] > 127;
            if (a === b) ++shapeAgrees;
            if (a && b) {
              ++both;
              for (let k = 0; k < 3; ++k) colour += Math.abs(small[i + k] - drawn[i + k]);
            }
          }
          return {width: icon.naturalWidth, height: icon.naturalHeight,
                  shape: shapeAgrees / 1024, colour: colour / Math.max(1, both * 3),
                  transparentCorner: small[3] === 0};
        }, new URL(icon.src, manifest.url).href);
        if (icon.sizes !== 'any') equal(`${result.width}x${result.height}`, icon.sizes, `${icon.src} size`);
        check(result.shape >= 0.9, `${icon.src}: the drawn icon's shape (${result.shape.toFixed(3)} of the pixels agree)`);
        check(result.colour <= 40, `${icon.src}: the drawn icon's colours (off by ${result.colour.toFixed(1)} on average)`);
        check(result.transparentCorner, `${icon.src}: transparent background`);
        console.log(`     ${icon.src}: shape ${result.shape.toFixed(3)}, colour ${result.colour.toFixed(1)}`);
      }
      equal(errors, [], 'errors');
      await page.close();
    } finally {
      server.close();
    }
  }],

  ['served, the first visit fetches each file once; the page then reloads and works with the server gone, through its service worker', async ({context, site, errors}) => {
    const server = await serve(site);
    const page = await context.newPage();
    watch(page, errors);
    try {
      await visitServed(page, server);
      // Everything the worker keeps is in its cache by now; the page was fetched by the browser
      // and must not be fetched again to be kept, nor anything else twice.
      equal(server.requests['/quelmire.html'], 1, 'requests for quelmire.html on the first visit');
      equal(Object.entries(server.requests).filter(([, n]) => n > 1), [], 'files fetched more than once');
    } finally {
      server.close();
      server.closeAllConnections();
    }
    await reloadOffline(page);
    equal(errors, [], 'errors');
  }],
];

// The worker of a site whose files changed, made as the build makes it.
function remakeWorker(root) {
  const worker = path.join(root, 'sw.js');
  const kept = Object.keys(JSON.parse(/const kFiles = (\{[^}]*\});/.exec(fs.readFileSync(worker, 'utf8'))[1]));
  execFileSync(process.execPath, [path.join(__dirname, '..', '..', 'packaging', 'web_page.js'), 'worker',
                                  path.join(__dirname, '..', '..', 'platform', 'backends', 'web', 'site', 'sw.js'),
                                  worker, ...kept]);
}

kScenarios.push(
  ['served, a new page on the server replaces the kept one, though the browser holds the old one', async ({context, site, errors}) => {
    const root = siteWithout(site);
    const server = await serve(root);
    const page = await context.newPage();
    watch(page, errors);
    try {
      await visitServed(page, server);
      // A new build: the page differs, and so its worker.
      const file = path.join(root, 'quelmire.html');
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace('<title>', '<meta name="build" content="new"><title>'));
      remakeWorker(root);
      // What opening the page does: the browser looks for a new worker, which installs and takes over.
      await page.evaluate(async () => {
        const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
        await (await navigator.serviceWorker.getRegistration()).update();
        await changed;
      });
      equal(server.requests['/quelmire.html'], 2, 'requests for quelmire.html: the first visit and the new page');
    } finally {
      server.close();
      server.closeAllConnections();
    }
    await reloadOffline(page);
    check(await page.$('meta[name="build"]') !== null, 'the new page is the one kept');
    equal(errors, [], 'errors');
  }],
);

kScenarios.push(
  ['the shipped folder: its README names every file in it and how to open and host it; the licence', async ({site}) => {
    const readme = fs.readFileSync(path.join(site, 'README.txt'), 'utf8');
    const files = fs.readdirSync(site).sort();
    equal(files.filter((f) => !readme.includes(f)), [], 'files the README does not name');
    check(/Opening it[\s\S]*quelmire\.html/.test(readme) && /Putting it on a web site/.test(readme),
          'how to open it and how to host it');
    equal(fs.readFileSync(path.join(site, 'LICENSE.txt'), 'utf8'),
          fs.readFileSync(path.join(__dirname, '..', '..', 'LICENSE'), 'utf8'), 'the licence');
  }],
);

// Colours read from the page: each mode's window, field and text, and what must stay apart.
async function colours(page) {
  return page.evaluate(() => {
    const style = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
    return {
      window: style('.qm-window', 'backgroundColor'),
      text: style('.qm-window .qm-static', 'color'),
      field: style('.qm-window input:not([readonly])', 'backgroundColor'),
      readOnlyBorder: style('.qm-window input[readonly]', 'borderTopStyle'),
      fieldBorder: style('.qm-window input:not([readonly])', 'borderTopStyle'),
      readOnly: style('.qm-window input[readonly]', 'backgroundColor'),
    };
  });
}
const luminance = (rgb) => {
  const [r, g, b] = rgb.match(/[\d.]+/g).map(Number);
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
};

kScenarios.push(
  ['light and dark: the dialog follows the colour scheme, its text readable on it', async ({context, site}) => {
    for (const [scheme, dark] of [['light', false], ['dark', true]]) {
      const page = await context.newPage();
      await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
      await page.goto('file://' + path.join(site, 'quelmire.html'));
      await ready(page);
      const c = await colours(page);
      equal(luminance(c.window) < 0.3, dark, `${scheme}: a ${dark ? 'dark' : 'light'} window (${c.window})`);
      check(Math.abs(luminance(c.text) - luminance(c.window)) > 0.5, `${scheme}: text on the window`);
      check(Math.abs(luminance(c.text) - luminance(c.field)) > 0.5, `${scheme}: text in a field`);
      await page.close();
    }
  }],

  ['forced colours: read-only fields, a disabled window and the warning icon stay distinct', async ({context, site}) => {
    const page = await context.newPage();
    // Chromium's own forced-colours mode, as a system's high-contrast setting turns it on.
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', {features: [{name: 'forced-colors', value: 'active'}]});
    await page.goto('file://' + path.join(site, 'quelmire.html'));
    await ready(page);
    check(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colours on');
    const c = await colours(page);
    check(c.readOnlyBorder !== c.fieldBorder || c.readOnly !== c.field,
          `a read-only field unlike an editable one: ${JSON.stringify(c)}`);
    // A warning over the calculator: text that does not read, then a command.
    await page.$eval('input[aria-label="Param"]', (e) => { e.value = 'x'; });
    const buttons = await page.$$('button.qm-button');
    for (const b of buttons) {
      if ((await b.evaluate((e) => e.textContent)) === 'Evaluate Damages') await b.click();
    }
    await page.waitForSelector('.qm-warning-icon');
    const seen = await page.evaluate(() => {
      const style = (e) => getComputedStyle(e);
      const icon = style(document.querySelector('.qm-warning-icon'));
      const box = document.querySelector('.qm-window[role="alertdialog"]');
      const owner = document.querySelector('.qm-window[inert]');
      return {
        ring: [icon.borderTopWidth, icon.borderTopStyle, icon.borderTopColor, style(box).backgroundColor],
        ownerText: style(owner.querySelector('.qm-static')).color,
        boxText: style(box.querySelector('p')).color,
        ownerButton: style(owner.querySelector('.qm-button')).color,
        boxButton: style(box.querySelector('.qm-button')).color,
      };
    });
    const [width, lineStyle, ring, behind] = seen.ring;
    check(parseFloat(width) >= 1 && lineStyle !== 'none' && ring !== behind,
          `the warning icon's ring: ${seen.ring.join(', ')}`);
    check(seen.ownerText !== seen.boxText, `the disabled window's text unlike the box's: ${seen.ownerText}`);
    check(seen.ownerButton !== seen.boxButton, `its buttons unlike the box's: ${seen.ownerButton}`);
    await page.close();
  }],
);

async function main() {
  const [site, split] = process.argv.slice(2).map((p) => path.resolve(p));
  if (!split) {
    console.error('usage: node page_tests.js SITE SPLIT_SITE');
    process.exit(2);
  }
  process.exit(await runScenarios(puppeteer, kScenarios.map(([name, run]) => [
    name, ({browser, context}) => run({browser, context, site, split, errors: []})])));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
