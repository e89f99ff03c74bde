// The web backend in a real browser: the site served on 127.0.0.1, the program driven in headless
// Chromium by real key and mouse events (puppeteer-core over the DevTools protocol), each scenario
// on a fresh page. Fields and buttons are found by what the page shows of the templates
// (accessible names, button texts); what the dialogs show and do is the behaviour table's to
// check, against the resources, and the scenarios here check only what a page alone shows.
//
//   node browser_tests.js [SITE...] [--table SCENARIOS.json BEHAVIOUR_SITE] [--screenshots DIR]
//
// The behaviour suite's table (--table, as behaviour_scenarios --json writes it) runs first,
// through behaviour_table.js, on BEHAVIOUR_SITE (the program built from behaviour_app.cpp); then
// the scenarios below, of what only a page shows, on each SITE.
//
// Fails on any page error or console error. Prints one line per scenario and a closing
// "N passed, N failed". Without puppeteer-core or the browser it is skipped (status 77), except
// under CI=true or QUELMIRE_NO_SKIP=1 (scripts/check), where a skip would hide that nothing ran.
'use strict';

const fs = require('fs');
const path = require('path');
const {requireBrowser, serve, Failure, check, equal, startChromium} = require('./page_harness.js');
const {runScenario} = require('./behaviour_table.js');

const [puppeteer] = requireBrowser('puppeteer-core');

// ---- The page as a user sees it

const field = (name) => `.qm-window input[aria-label="${name}"]`;

async function button(page, text) {
  const handles = await page.$$('.qm-window:not([inert]) button.qm-button');
  for (const handle of handles) {
    if ((await handle.evaluate((e) => e.textContent)) === text) return handle;
  }
  throw new Failure(`no button "${text}"`);
}

async function texts(page) {
  return page.$$eval('.qm-window input', (inputs) => {
    const all = {};
    inputs.forEach((i) => { all[i.getAttribute('aria-label')] = i.value; });
    return all;
  });
}

// What has the keyboard: a field's name, a button's text, or the box or menu item.
async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    if (!e) return null;
    if (e.tagName === 'INPUT') {
      return {field: e.getAttribute('aria-label'),
              wholeSelected: e.selectionStart === 0 && e.selectionEnd === e.value.length};
    }
    return {text: e.textContent};
  });
}

async function typeInto(page, name, text) {
  await page.click(field(name), {clickCount: 3});
  await page.keyboard.type(text);
}

async function windows(page) {
  return page.$$eval('.qm-window', (frames) => frames.map((f) => ({
    title: f.querySelector('.qm-title').textContent,
    inert: f.inert,
    role: f.getAttribute('role'),
    text: f.querySelector('.qm-box p, .qm-static.qm-centred') ?
        f.querySelector('.qm-box p, .qm-static.qm-centred').textContent : '',
  })));
}

async function paste(page, name, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click(field(name), {clickCount: 3});
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', {commands: ['paste']});
  await page.keyboard.up('Control');
}

async function ended(page) {
  return page.evaluate(() => document.documentElement.dataset.ended === 'true' &&
                             !document.getElementById('qm-ended').hidden &&
                             document.querySelectorAll('.qm-window').length === 0);
}

// Every text inside its control, and every window inside the viewport.
async function layoutProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const inside = (inner, outer, slack) => inner.left >= outer.left - slack &&
        inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
        inner.bottom <= outer.bottom + slack;
    document.querySelectorAll('.qm-window').forEach((frame) => {
      const box = frame.getBoundingClientRect();
      const view = {left: 0, top: 0, right: document.documentElement.clientWidth,
                    bottom: window.innerHeight};
      if (!inside(box, view, 0)) problems.push(`window "${frame.textContent.slice(0, 20)}" outside the viewport`);
      frame.querySelectorAll('.qm-button, .qm-static, .qm-legend, .qm-title').forEach((control) => {
        const range = document.createRange();
        range.selectNodeContents(control);
        const text = range.getBoundingClientRect();
        const own = control.classList.contains('qm-legend') ? frame.getBoundingClientRect()
                                                              : control.getBoundingClientRect();
        if (text.width > 0 && !inside(text, own, 0.5)) {
          problems.push(`"${control.textContent}" outside its control`);
        }
      });
    });
    return problems;
  });
}

// ---- The scenarios: each starts on a freshly loaded calculator

// What only a page shows, beside the behaviour suite's table.
const kScenarios = [
  ['every edit named and labelled by its static text, the Damages announced read-only', async (page) => {
    const tree = await page.accessibility.snapshot({interestingOnly: true});
    const edits = [];
    (function walk(node) {
      if (node.role === 'textbox') edits.push(node);
      (node.children || []).forEach(walk);
    })(tree);
    equal(edits.length, 8, 'edits in the accessibility tree');
    check(edits.every((e) => e.name && e.name.length > 0), 'every edit has a name');
    equal(edits.filter((e) => e.readonly).map((e) => e.name),
          ['Damages, lower bound', 'Damages, upper bound'], 'read-only edits announced');
    const labelled = await page.$$eval('.qm-window input', (inputs) =>
      inputs.map((i) => i.labels.length > 0));
    check(labelled.every(Boolean), 'each edit has its static text as its label');
  }],

  // Its caption, text, placement and the calculator disabled under it are the table's.
  ['the About box with the 32-pixel icon; the focus back after', async (page) => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyH');
    await page.keyboard.up('Alt');
    equal((await windows(page)).length, 2, 'the About box over the calculator');
    check(await page.$eval('.qm-window:last-child canvas.qm-icon', (c) => c.width === 32 &&
                           c.getContext('2d').getImageData(0, 0, 32, 32).data.some((v) => v !== 0)),
          'the 32-pixel icon');
    equal(await focused(page), {text: 'OK'}, 'OK focused');
    await page.keyboard.press('Escape');
    equal((await windows(page)).length, 1, 'closed');
    equal(await focused(page), {text: 'Help'}, 'the focus back on Help');
    check(!(await ended(page)), 'the program goes on');
  }],

  ['the system menu: a right-click, Shift+F10 and the Menu key, and the caption control', async (page) => {
    const items = async () => page.$$eval('.qm-menu .qm-item', (all) =>
      all.map((i) => i.firstChild.textContent + (i.childNodes.length > 1 ? i.childNodes[1].textContent : '')));
    const box = await page.$eval('.qm-client', (c) => {
      const r = c.getBoundingClientRect();
      return {x: r.left + 5, y: r.bottom - 5};
    });
    await page.mouse.click(box.x, box.y, {button: 'right'});
    const labels = await page.$$eval('.qm-menu .qm-item', (all) => all.map((i) =>
      Array.from(i.childNodes).filter((n) => !(n.classList && n.classList.contains('qm-accel')))
          .map((n) => n.textContent).join('')));
    equal(labels, ['Close', 'About Quelmire...'], 'entries');
    check((await items()).length === 2, 'two entries');
    await page.keyboard.press('Escape');
    check(!(await page.$('.qm-menu')), 'Esc closes the menu');
    equal((await windows(page)).length, 1, 'Esc in the menu leaves the dialog open');
    await (await button(page, 'Cancel')).focus();
    await page.keyboard.down('Shift');
    await page.keyboard.press('F10');
    await page.keyboard.up('Shift');
    check(await page.$eval('.qm-menu', (m) => m.contains(document.activeElement) &&
                                           document.activeElement.textContent.startsWith('Close')),
          'Shift+F10 opens it with Close highlighted');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    equal((await windows(page)).length, 2, 'About Quelmire... opens the About box');
    await page.keyboard.press('Enter');
    await page.focus(field('Param'));
    await page.keyboard.down('Shift');
    await page.keyboard.press('F10');
    await page.keyboard.up('Shift');
    check(!(await page.$('.qm-menu')), 'in an edit Shift+F10 is the edit\'s own');
    await (await button(page, 'OK')).focus();
    await page.keyboard.press('ContextMenu');
    check(await page.$('.qm-menu'), 'the Menu key opens it');
    await page.keyboard.press('Escape');
    await page.click('.qm-menu-button');
    check(await page.$('.qm-menu'), 'the caption control opens it');
    await page.keyboard.press('KeyA');
    equal((await windows(page)).length, 2, 'its mnemonic chooses About');
  }],

  ['Esc ends the program; the page says so and starts it again', async (page) => {
    await page.keyboard.press('Escape');
    check(await ended(page), 'ended');
    const line = await page.$eval('#qm-ended', (e) => e.innerText);
    check(/Quelmire has ended/.test(line) && !/\n/.test(line.trim()), `one line: ${line}`);
    equal(await focused(page), {text: 'Start it again'}, 'the offer has the focus');
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
    await page.waitForSelector('html[data-ready="true"]');
    equal(Object.values(await texts(page)), Array(8).fill('0'), 'a new calculator');
  }],

  ['Alt+F4 ends the program too', async (page) => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('F4');
    await page.keyboard.up('Alt');
    check(await ended(page), 'ended');
  }],

  ['the layout: every text inside its control, the windows inside the viewport', async (page) => {
    for (const [width, height] of [[1280, 800], [390, 844]]) {
      await page.setViewport({width, height});
      // The page refits its windows on the resize event: once it has the new size, two frames
      // later it has refitted, however long a loaded machine takes to get there.
      await page.waitForFunction((w, h) => window.innerWidth === w && window.innerHeight === h,
                                 {}, width, height);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      equal(await layoutProblems(page), [], `calculator at ${width}x${height}`);
      await (await button(page, 'Help')).click();
      equal(await layoutProblems(page), [], `About box at ${width}x${height}`);
      await page.keyboard.press('Enter');
    }
  }],
];

async function freshPage(browser, url, errors, viewport = {width: 1280, height: 800}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()}`);
  });
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]', {timeout: 10000});
  return page;
}

async function screenshots(browser, url, dir) {
  const errors = [];
  const page = await freshPage(browser, url, errors, {width: 880, height: 300});
  await typeInto(page, 'Param', '75');
  await typeInto(page, 'Min. Value', '256');
  await typeInto(page, 'Max. Value', '512');
  await (await button(page, 'Evaluate Damages')).click();
  await page.screenshot({path: path.join(dir, 'web-calculator.png')});
  await (await button(page, 'Help')).click();
  await page.screenshot({path: path.join(dir, 'web-about.png')});
  await page.close();
}

async function main() {
  const args = process.argv.slice(2);
  const at = args.indexOf('--screenshots');
  const shotDir = at >= 0 ? args.splice(at, 2)[1] : null;
  const tableAt = args.indexOf('--table');
  const [tableFile, tableSite] = tableAt >= 0 ? args.splice(tableAt, 3).slice(1) : [];
  if ((args.length === 0 && !tableSite) || (tableAt >= 0 && !tableSite)) {
    console.error('usage: node browser_tests.js SITE [SITE...] [--table SCENARIOS.json ' +
                  'BEHAVIOUR_SITE] [--screenshots DIR]');
    process.exit(2);
  }
  const table = tableFile ? JSON.parse(fs.readFileSync(tableFile, 'utf8')) : {scenarios: []};
  const tableScenarios = table.scenarios.map((scenario) => [
    `${scenario.name}: ${scenario.what}`, (page) => runScenario(page, scenario)]);
  // The table on its site first, then the page's own scenarios on each site.
  const runs = (tableSite ? [[tableSite, tableScenarios]] : [])
                   .concat(args.map((site) => [site, kScenarios]));
  const {browser, userDataDir} = await startChromium(puppeteer, null);
  let passed = 0, failed = 0;
  try {
    for (const [site, scenarios] of runs) {
      const root = path.resolve(site);
      const server = await serve(root);
      const origin = `http://127.0.0.1:${server.address().port}/`;
      // The one-file page where the site has it, else the split site's index.html.
      const url = origin + (fs.existsSync(path.join(root, 'quelmire.html')) ? 'quelmire.html' : '');
      await browser.defaultBrowserContext().overridePermissions(
          origin.slice(0, -1), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      for (const [name, run] of scenarios) {
        const errors = [];
        let page = null;
        try {
          page = await freshPage(browser, url, errors);
          await run(page);
          check(errors.length === 0, errors.join('; '));
          ++passed;
          console.log(`ok   ${path.basename(root)}: ${name}`);
        } catch (error) {
          ++failed;
          console.log(`FAIL ${path.basename(root)}: ${name}\n     ${error.message}`);
        }
        if (page) await page.close();
      }
      if (shotDir && site === args[0]) await screenshots(browser, url, shotDir);
      server.close();
    }
  } finally {
    await browser.close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
