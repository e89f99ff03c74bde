// The dialogs on a phone and on a desktop, in headless Chromium: the narrow layout's sizes (text,
// targets, no sideways scroll) at 390 x 844 (touch, device scale 3) and 320 x 640, text that grows
// with zoom and the page's font, the same controls, names and tab order as the wide layout,
// axe-core with no violation in every state at both sizes and at 1280 x 800, the group boxes named
// and holding their controls, the menu's item names, the focus after a press outside the
// controls, and the behaviour suite's table again on the narrow layout.
//
//   node ui_tests.js SITE [--table SCENARIOS.json BEHAVIOUR_SITE] [--screenshots DIR]
//
// The table runs on BEHAVIOUR_SITE (the calculator under an application that says on the console
// how it ended and which help commands reached it), the rest on SITE.
// --screenshots writes the reference pictures docs/web-phone.png, docs/web-phone-about.png and
// docs/web-desktop.png. Prints one line per scenario and a closing "N passed, N failed".
'use strict';

const fs = require('fs');
const path = require('path');
const {runScenario} = require('./behaviour_table.js');
const {requireBrowser, serve, check, equal, runScenarios, watch} = require('./page_harness.js');

const [puppeteer, axePath] = requireBrowser('puppeteer-core', 'axe-core/axe.min.js');

// The viewports: a phone as it reports itself, a small phone, a desktop.
const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const kSmall = {width: 320, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const kDesktop = {width: 1280, height: 800};
const kNarrow = [['390x844', kPhone], ['320x640', kSmall]];

let url;
async function open(context, viewport, before, at = url) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  watch(page, page.errors);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(at);
  await page.waitForSelector('html[data-ready="true"]', {timeout: 10000});
  return page;
}

async function alt(page, key) {
  await page.keyboard.down('Alt');
  await page.keyboard.press(key);
  await page.keyboard.up('Alt');
}
async function press(page, text) {
  const buttons = await page.$$('.qm-window:not([inert]) button.qm-button');
  for (const b of buttons) {
    if ((await b.evaluate((e) => e.textContent)) === text) return b.click();
  }
  throw new Failure(`no button "${text}"`);
}
async function fill(page, values) {
  for (const [name, text] of Object.entries(values)) {
    await page.$eval(`input[aria-label="${name}"]`, (e, t) => { e.value = t; }, text);
  }
}

// The states a user meets, each reached from a fresh calculator.
const kStates = [
  ['start', async () => {}],
  ['after Evaluate Damages', async (page) => {
    await fill(page, {'Param': '75', 'Min. Value': '256', 'Max. Value': '512'});
    await press(page, 'Evaluate Damages');
  }],
  ['after Evaluate Parameters', async (page) => {
    await fill(page, {'Duration': '3', 'Damages per second, lower bound': '25',
                      'Damages per second, upper bound': '50'});
    await press(page, 'Evaluate Parameters');
  }],
  ['warning', async (page) => {
    await fill(page, {'Param': 'x'});
    await press(page, 'Evaluate Damages');
    await page.waitForSelector('.qm-window[role="alertdialog"]');
  }],
  ['About', async (page) => { await alt(page, 'KeyH'); }],
  ['menu', async (page) => {
    await page.click('.qm-menu-button');
    await page.waitForSelector('.qm-menu');
  }],
  ['ended', async (page) => {
    await page.keyboard.press('Escape');
    await page.waitForSelector('html[data-ended="true"]');
  }],
];

// Sizes read from the page: each text's font size, each field's and button's box, the overflow.
async function sizes(page) {
  return page.evaluate(() => {
    const small = [], targets = [];
    const visible = (e) => e.checkVisibility() && e.getBoundingClientRect().width > 0;
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const e = node.parentElement;
      if (!node.textContent.trim() || !visible(e) || e.closest('[hidden], noscript, script')) continue;
      const px = parseFloat(getComputedStyle(e).fontSize);
      if (px < 16) small.push(`"${node.textContent.trim().slice(0, 20)}" ${px}px`);
    }
    document.querySelectorAll('input, button, [role="menuitem"]').forEach((e) => {
      if (!visible(e)) return;
      const r = e.getBoundingClientRect();
      if (r.width < 44 || r.height < 44) {
        targets.push(`${e.getAttribute('aria-label') || e.textContent.trim()} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`);
      }
    });
    const root = document.documentElement, desktop = document.getElementById('qm-desktop');
    return {small, targets, sideways: Math.max(root.scrollWidth - root.clientWidth,
                                               desktop.scrollWidth - desktop.clientWidth)};
  });
}

// The interesting nodes of the accessibility tree as role: name, in tree order, with the group
// each lies in.
async function tree(page) {
  const snapshot = await page.accessibility.snapshot({interestingOnly: false});
  const nodes = [];
  (function walk(node, group) {
    if (['textbox', 'button', 'group', 'menuitem', 'dialog', 'alertdialog'].includes(node.role)) {
      nodes.push({role: node.role, name: node.name, group});
    }
    const inside = node.role === 'group' ? node.name : group;
    (node.children || []).forEach((child) => walk(child, inside));
  })(snapshot, '');
  return nodes;
}

async function tabOrder(page) {
  const order = [];
  for (let i = 0; i < 14; ++i) {
    order.push(await page.evaluate(() => document.activeElement.getAttribute('aria-label') ||
                                         document.activeElement.textContent));
    await page.keyboard.press('Tab');
  }
  return order;
}

async function axe(page) {
  await page.addScriptTag({path: axePath});
  return page.evaluate(async () => {
    const result = await window.axe.run(document, {rules: {'target-size': {enabled: true}}});
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.length} nodes, ` +
                                       v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join('; '));
  });
}

const kScenarios = [
  ['the narrow layout: text of at least 16 px, targets of at least 44 x 44, no sideways scroll, in every state', async ({context}) => {
    for (const [size, viewport] of kNarrow) {
      for (const [state, reach] of kStates) {
        const page = await open(context, viewport);
        await reach(page);
        if (state !== 'ended') {
          check(await page.$eval('.qm-window', (f) => f.classList.contains('qm-narrow')),
                `${size} ${state}: the narrow layout`);
        }
        const s = await sizes(page);
        equal(s.small, [], `${size} ${state}: text under 16 px`);
        equal(s.targets, [], `${size} ${state}: targets under 44 x 44`);
        equal(s.sideways, 0, `${size} ${state}: pixels of sideways scroll`);
        equal(page.errors, [], `${size} ${state}: errors`);
        await page.close();
      }
    }
  }],

  ['the wide layout where the template fits, unscaled at 1280 x 800; scaled to a low viewport; centred in both', async ({context}) => {
    const page = await open(context, kDesktop);
    check(await page.$eval('.qm-window', (f) => !f.classList.contains('qm-narrow') &&
                                             f.style.transform === ''), 'wide and unscaled');
    await page.close();
    // The window opens centred in the viewport less its margin, and scaled down to its height
    // where it is taller: both need its size, as the browser lays it out.
    for (const [width, height] of [[1280, 800], [1280, 200]]) {
      const low = await open(context, {width, height});
      const r = await low.$eval('.qm-window', (f) => {
        const b = f.getBoundingClientRect();
        return {x: b.left + b.width / 2, y: b.top + b.height / 2, height: b.height,
                narrow: f.classList.contains('qm-narrow'), scaled: f.style.transform !== ''};
      });
      check(!r.narrow && r.scaled === (height === 200), `${width} x ${height}: ${JSON.stringify(r)}`);
      // Placed in whole pixels: half a pixel off at most, and one where the scaled size is rounded.
      const slack = r.scaled ? 1 : 0.5;
      check(Math.abs(r.x - width / 2) <= slack && Math.abs(r.y - height / 2) <= slack,
            `${width} x ${height}: centred, its centre at ${r.x}, ${r.y}`);
      if (r.scaled) check(Math.abs(r.height - (height - 16)) <= 0.5, `scaled to the viewport's height: ${r.height}`);
      equal(low.errors, [], 'errors');
      await low.close();
    }
  }],

  ['the same controls, names, groups and tab order in the narrow layout as in the wide one', async ({context}) => {
    const seen = [];
    for (const viewport of [kDesktop, kPhone, kSmall]) {
      const page = await open(context, viewport);
      seen.push({tree: await tree(page), tab: await tabOrder(page)});
      await page.close();
    }
    check(seen[0].tree.filter((n) => n.role === 'textbox').length === 8, 'eight fields');
    equal(seen[1], seen[0], 'at 390 x 844 against 1280 x 800');
    equal(seen[2], seen[0], 'at 320 x 640 against 1280 x 800');
  }],

  ['each group box named by its caption and holding the controls inside its frame', async ({context}) => {
    const page = await open(context, kDesktop);
    // The controls that lie inside each group's frame on the screen, in the wide layout.
    const framed = await page.evaluate(() => Array.from(document.querySelectorAll('.qm-group')).map((g) => {
      const r = g.getBoundingClientRect();
      const inside = Array.from(document.querySelectorAll('.qm-window input, .qm-window .qm-button'))
          .filter((c) => {
            const b = c.getBoundingClientRect();
            return b.left >= r.left && b.right <= r.right && b.top >= r.top && b.bottom <= r.bottom;
          }).map((c) => c.getAttribute('aria-label') || c.textContent);
      return {name: g.querySelector('.qm-legend').textContent.trim(), inside};
    }));
    equal(framed.length, 2, 'group boxes');
    const nodes = await tree(page);
    for (const group of framed) {
      check(group.inside.length > 0, `controls inside "${group.name}"`);
      check(nodes.some((n) => n.role === 'group' && n.name === group.name), `a group named "${group.name}"`);
      equal(nodes.filter((n) => n.group === group.name && n.role !== 'group').map((n) => n.name).sort(),
            group.inside.sort(), `what the group "${group.name}" holds`);
    }
    await page.close();
  }],

  ['200 % and 400 % zoom: text twice and four times the size; a larger page font: larger text', async ({context}) => {
    // Zoom shrinks the viewport in CSS pixels and grows the device pixels per CSS pixel.
    const measure = async (viewport, before) => {
      const page = await open(context, viewport, before);
      const px = await page.$eval('.qm-window label.qm-static', (e) => e.getBoundingClientRect().height);
      await page.close();
      return px * (viewport.deviceScaleFactor || 1);
    };
    const base = await measure(kDesktop);
    for (const zoom of [2, 4]) {
      const zoomed = await measure({width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom});
      check(zoomed >= zoom * base * 0.98, `at ${zoom * 100} %: ${zoomed.toFixed(1)} device px against ${base.toFixed(1)}`);
    }
    const narrow = await measure(kPhone);
    const larger = await measure(kPhone, () => {
      document.addEventListener('DOMContentLoaded', () => {
        document.documentElement.style.fontSize = '24px';
      });
    });
    check(larger >= narrow * 1.45, `a 24 px page font: ${larger.toFixed(1)} against ${narrow.toFixed(1)}`);
  }],

  ['axe-core: no violation in any state at 390 x 844, 320 x 640 and 1280 x 800', async ({context}) => {
    const found = [];
    for (const [size, viewport] of [...kNarrow, ['1280x800', kDesktop]]) {
      for (const [state, reach] of kStates) {
        const page = await open(context, viewport);
        await reach(page);
        for (const v of await axe(page)) found.push(`${size} ${state}: ${v}`);
        await page.close();
      }
    }
    equal(found, [], 'violations');
  }],

  ['the menu items read "Close" and "About Quelmire...", with no key the browser takes', async ({context}) => {
    for (const viewport of [kDesktop, kPhone]) {
      const page = await open(context, viewport);
      await page.click('.qm-menu-button');
      const items = (await tree(page)).filter((n) => n.role === 'menuitem').map((n) => n.name);
      equal(items, ['Close', 'About Quelmire...'], 'the items\' names');
      check(!(await page.$eval('.qm-menu', (m) => m.textContent.includes('Alt+F4'))), 'no Alt+F4 shown');
      check(await page.$$eval('.qm-item u', (u) => u.length === 2 && u.every((e) => e.textContent.length === 1)),
            'each item\'s mnemonic underlined');
      await page.close();
    }
  }],

  ['the focus stays in the active window after a press on the background, the caption or the disabled owner', async ({context}) => {
    const place = (selector) => (e) => {
      const r = e.getBoundingClientRect();
      return [r.left + 3, r.top + 3];
    };
    const page = await open(context, kDesktop);
    const where = async (selector) => page.$eval(selector, place(selector));
    const inside = (frame) => page.$eval(frame, (f) => f.contains(document.activeElement));
    for (const selector of ['#qm-desktop', '.qm-caption .qm-title', '.qm-group']) {
      const [x, y] = await where(selector);
      await page.mouse.click(x, y);
      check(await inside('.qm-window'), `after a press on ${selector}`);
    }
    await alt(page, 'KeyH');  // still takes the keys
    equal(await page.$$eval('.qm-window', (w) => w.length), 2, 'Alt+H opened the About box');
    for (const selector of ['.qm-window:first-child .qm-client', '.qm-window:last-child .qm-caption .qm-title', '#qm-desktop']) {
      const [x, y] = await where(selector);
      await page.mouse.click(x, y);
      check(await inside('.qm-window:last-child'), `the About box keeps it after a press on ${selector}`);
    }
    await page.keyboard.press('Escape');
    equal(await page.$$eval('.qm-window', (w) => w.length), 1, 'Esc closed the About box');
    await page.close();
  }],
];

async function screenshots(context, dir) {
  for (const [name, viewport, about] of [['web-phone.png', {...kPhone, deviceScaleFactor: 1}, false],
                                         ['web-phone-about.png', {...kPhone, deviceScaleFactor: 1}, true],
                                         ['web-desktop.png', {width: 1000, height: 360}, false]]) {
    const page = await open(context, viewport);
    await fill(page, {'Param': '75', 'Min. Value': '256', 'Max. Value': '512'});
    await press(page, 'Evaluate Damages');
    if (about) await alt(page, 'KeyH');
    await page.screenshot({path: path.join(dir, name)});
    await page.close();
  }
}

async function main() {
  const args = process.argv.slice(2);
  const at = args.indexOf('--screenshots');
  const shotDir = at >= 0 ? args.splice(at, 2)[1] : null;
  const tableAt = args.indexOf('--table');
  const [tableFile, tableSite] = tableAt >= 0 ? args.splice(tableAt, 3).slice(1) : [];
  if (args.length !== 1 || (tableAt >= 0 && !tableSite)) {
    console.error('usage: node ui_tests.js SITE [--table FILE BEHAVIOUR_SITE] [--screenshots DIR]');
    process.exit(2);
  }
  const table = tableFile ? JSON.parse(fs.readFileSync(tableFile, 'utf8')) : {scenarios: []};
  const server = await serve(path.resolve(args[0]));
  url = server.url + 'quelmire.html';
  const behaviour = tableSite ? await serve(path.resolve(tableSite)) : null;
  // The behaviour suite's table once more, on the phone's narrow layout.
  const all = table.scenarios.map((scenario) => [
    `on the phone: ${scenario.name}: ${scenario.what}`,
    async ({context}) => {
      await context.overridePermissions(behaviour.url.slice(0, -1),
                                        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      const page = await open(context, kPhone, null, behaviour.url);
      check(await page.$eval('.qm-window', (f) => f.classList.contains('qm-narrow')), 'narrow');
      await runScenario(page, scenario);
      equal(page.errors, [], 'errors');
      await page.close();
    }]).concat(kScenarios);
  const status = await runScenarios(puppeteer, all, async (browser) => {
    if (!shotDir) return;
    const context = await browser.createBrowserContext();
    await screenshots(context, shotDir);
    await context.close();
  });
  server.close();
  if (behaviour) behaviour.close();
  process.exit(status);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
