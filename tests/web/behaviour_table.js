// The behaviour suite's table (tests/behaviour, exported as JSON by behaviour_scenarios --json) run
// on the web backend in a browser page: each action as real input through puppeteer (keys, mouse,
// the clipboard), each reading from the page. What a step comes to is the table's: each step lists
// its actions and checks (`run`), and this runner carries them out over the page as its driver,
// adding none of its own.
//
// The page shows neither the result the calculator ended with nor the help commands that reached
// the application: the table runs on the behaviour site (behaviour_app.cpp), whose application
// says both on the page's console, where the driver reads them.
'use strict';

class StepFailure extends Error {}

const kKeys = {Tab: 'Tab', Enter: 'Enter', Escape: 'Escape', F1: 'F1'};
const control = (id) => `.qm-window [data-control-id="${id}"]`;
const calculatorFrame = '.qm-window:not([data-owner])';
// The lines behaviour_app.cpp writes on the console.
const kEndedLine = /^quelmire-behaviour: ended (-?\d+)$/;
const kHelpLine = 'quelmire-behaviour: help';

class PageDriver {
  constructor(page) {
    this.page = page;
    this.answer = 'Enter';
    this.boxes = [];
    this.endedWith = null;
    this.helpSeen = 0;
    this.listener = (message) => {
      const line = message.text();
      const ended = kEndedLine.exec(line);
      if (ended) this.endedWith = Number(ended[1]);
      else if (line === kHelpLine) ++this.helpSeen;
    };
    page.on('console', this.listener);
  }
  stop() {
    this.page.off('console', this.listener);
  }
  // Lets the page's queue run out and the console lines it wrote arrive here.
  async idle() {
    await this.page.evaluate(() => new Promise((r) => setTimeout(r, 20)));
  }
  // ---- Acting; each action ends by answering the boxes it opened.
  // As the dialog manager moves the focus: an edit's text selected.
  async focus(id) {
    await this.page.focus(control(id));
    await this.page.$eval(control(id), (e) => { if (e.tagName === 'INPUT') e.select(); });
  }
  async selectAll(id) {
    await this.page.$eval(control(id), (e) => e.select());
  }
  async typeChars(text) {
    for (const c of text) {
      if (c === '\b') await this.page.keyboard.press('Backspace');
      else await this.page.keyboard.type(c);
    }
    await this.settle();
  }
  async paste(id, text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.focus(id);
    await this.selectAll(id);
    await this.page.keyboard.down('Control');
    await this.page.keyboard.press('KeyV', {commands: ['paste']});
    await this.page.keyboard.up('Control');
    await this.settle();
  }
  async click(id) {
    await this.page.click(control(id));
    await this.settle();
  }
  async press(key) {
    await this.page.keyboard.press(kKeys[key]);
    await this.settle();
  }
  async pressMnemonic(letter) {
    await this.page.keyboard.down('Alt');
    await this.page.keyboard.press('Key' + letter.toUpperCase());
    await this.page.keyboard.up('Alt');
    await this.settle();
  }
  async systemCommand(command) {
    await this.page.evaluate((c) => window.quelmirePage.systemCommand(c), command);
    await this.settle();
  }
  async command(id) {
    await this.page.evaluate((c) => window.quelmirePage.command(c), id);
    await this.settle();
  }
  async openMenu() {
    await this.page.click(`${calculatorFrame} .qm-menu-button`);
  }
  async chooseMenuItem(command) {
    await this.openMenu();
    const item = await this.page.$(`.qm-menu [data-command="${command}"]`);
    if (!item) throw new StepFailure(`no system menu item for command ${command}`);
    await item.click();
    await this.settle();
  }
  async closeRequest() {
    await this.page.click(`${calculatorFrame} .qm-close`);
    await this.settle();
  }
  arm(answer) {
    this.answer = answer;
    this.boxes = [];
  }
  // The calculator is already the program's modal run: it is answered as a box of its own.
  async runModally() {
    const seen = await this.describe(calculatorFrame);
    seen.ownedByCalculator = false;
    await this.answerBox(calculatorFrame);
    seen.gone = !(await this.page.$(calculatorFrame));
    this.boxes.push(seen);
  }

  async describe(frame) {
    return this.page.$eval(frame, (f, calculator) => {
      const owner = f.dataset.owner ? document.getElementById(f.dataset.owner) : null;
      const first = Array.from(f.querySelectorAll('.qm-box p, .qm-static'))
                        .map((e) => e.textContent).filter((t) => t.length > 0)[0] || '';
      const main = document.querySelector(calculator);
      const centre = (e) => {
        const r = e.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      };
      const [bx, by] = centre(f);
      const [ox, oy] = owner ? centre(owner) : [0, 0];
      return {
        centredOverOwner: owner !== null && Math.abs(bx - ox) <= 1 && Math.abs(by - oy) <= 1,
        caption: f.querySelector('.qm-title').textContent,
        text: first,
        defaultButton: (f.querySelector('.qm-default') || {}).textContent || '',
        ownedByCalculator: owner !== null && owner === main,
        ownerTookNoInput: owner !== null && owner.inert && !owner.contains(document.activeElement),
      };
    }, calculatorFrame);
  }
  async answerBox(frame) {
    if (this.answer === 'CloseCommand') {
      await this.page.click(`${frame} .qm-close`);
    } else {
      await this.page.keyboard.press(kKeys[this.answer]);
    }
  }
  // Every box open after an action: recorded, answered, and checked gone.
  async settle() {
    for (let guard = 0; guard < 10; ++guard) {
      const frame = '.qm-window[data-owner]';
      const box = await this.page.$(frame);
      if (!box) return;
      const seen = await this.describe(frame);
      const id = await box.evaluate((e) => e.id);
      await this.answerBox(`#${id}`);
      seen.gone = !(await this.page.$(`#${id}`));
      this.boxes.push(seen);
    }
    throw new StepFailure('a box keeps opening');
  }

  // ---- Reading
  async text(id) {
    return this.page.$eval(control(id), (e) => e.value);
  }
  async focused() {
    return this.page.evaluate(() => {
      const e = document.activeElement;
      return e && e.dataset.controlId ? Number(e.dataset.controlId) : 0;
    });
  }
  async selection(id) {
    return this.page.$eval(control(id), (e) => [e.selectionStart, e.selectionEnd]);
  }
  async caption() {
    const [frame, title] = await this.page.evaluate((f) =>
      [document.querySelector(f + ' .qm-title').textContent, document.title], calculatorFrame);
    if (frame !== title) throw new StepFailure(`page title "${title}" beside caption "${frame}"`);
    return frame;
  }
  async programIcon() {
    // The tab's icon is set just after the calculator shows.
    await this.page.waitForFunction(() => Array.from(document.querySelectorAll(
        'link[rel="icon"][type="image/png"]')).every((l) => l.href.startsWith('data:image/png')),
        {timeout: 2000}).catch(() => {});
    return this.page.evaluate((f) => {
      const sizes = Array.from(document.querySelectorAll('link[rel="icon"][type="image/png"]'))
                        .filter((l) => l.href.startsWith('data:image/png'))
                        .map((l) => l.sizes.value);
      const caption = document.querySelector(f + ' .qm-menu-button canvas');
      const drawn = caption !== null && caption.width === 16 &&
          caption.getContext('2d').getImageData(0, 0, 16, 16).data.some((v) => v !== 0);
      return sizes.includes('16x16') && sizes.includes('32x32') && drawn;
    }, calculatorFrame);
  }
  async defaultButton() {
    return this.page.$eval(`${calculatorFrame} .qm-default`, (e) => Number(e.dataset.controlId));
  }
  // The system menu's items, each text with & before the letter it underlines and without its
  // shortcut, as the template writes it.
  async systemMenu() {
    await this.openMenu();
    const items = await this.page.$$eval('.qm-menu > *', (all) => all.map((e) => ({
      separator: e.getAttribute('role') === 'separator',
      command: Number(e.dataset.command || 0),
      text: Array.from(e.childNodes).filter((n) => !(n.classList && n.classList.contains('qm-accel')))
                .map((n) => (n.tagName === 'U' ? '&' : '') + n.textContent).join(''),
    })));
    await this.page.keyboard.press('Escape');
    return items;
  }
  async menuLength() {
    return (await this.systemMenu()).length;
  }
  async menuItemFromEnd(back) {
    const items = await this.systemMenu();
    return back >= 1 && back <= items.length ? items[items.length - back] : null;
  }
  async menuItemsWithCommand(command) {
    return (await this.systemMenu()).filter((i) => !i.separator && i.command === command).length;
  }
  boxCount() {
    return this.boxes.length;
  }
  firstBox() {
    return this.boxes.length > 0 ? this.boxes[0] : null;
  }
  // Once the page has ended, the result its application wrote; nothing while it has not.
  async result() {
    await this.idle();
    if (!(await this.page.evaluate(() => document.documentElement.dataset.ended === 'true'))) {
      return null;
    }
    for (let wait = 0; wait < 100 && this.endedWith === null; ++wait) await this.idle();
    return this.endedWith;
  }
  async shows() {
    return this.page.$eval(calculatorFrame, (f) => !f.hidden).catch(() => false);
  }
  async takesInput() {
    return this.page.$eval(calculatorFrame,
                           (f) => !f.inert && f.contains(document.activeElement)).catch(() => false);
  }
  async helpCommands() {
    await this.idle();
    return this.helpSeen;
  }
}

// How a reading is held against what a check expects: "is" equal, where an expected object names
// the members compared; "atLeast" a number no smaller.
function holds(actual, compare, expected) {
  if (compare === 'atLeast') return typeof actual === 'number' && actual >= expected;
  if (compare !== 'is') throw new StepFailure(`unknown comparison ${compare}`);
  if (expected !== null && typeof expected === 'object' && !Array.isArray(expected)) {
    return actual !== null && typeof actual === 'object' &&
        Object.keys(expected).every((k) => JSON.stringify(actual[k]) === JSON.stringify(expected[k]));
  }
  return JSON.stringify(actual) === JSON.stringify(expected);
}

// Carries out the actions and checks a step comes to, as the table lists them.
async function runStep(d, step) {
  for (const p of step.run) {
    const args = [];
    if (p.control) args.push(p.control.id);
    if ('text' in p) args.push(p.text);
    if ('number' in p) args.push(p.number);
    const name = p.act || p.read;
    if (typeof d[name] !== 'function') throw new StepFailure(`the page has no ${name}`);
    if (p.act) {
      await d[name](...args);
      continue;
    }
    const compare = ['is', 'atLeast'].find((c) => c in p);
    const actual = await d[name](...args);
    if (!holds(actual, compare, p[compare])) {
      const of = p.control ? ` of ${p.control.name}` : ('number' in p ? ` (${p.number})` : '');
      throw new StepFailure(`${name}${of}: ${JSON.stringify(actual)}, expected ${compare} ` +
                            JSON.stringify(p[compare]));
    }
  }
}

// Runs one scenario on a page showing a calculator just opened.
async function runScenario(page, scenario) {
  const driver = new PageDriver(page);
  try {
    for (let i = 0; i < scenario.steps.length; ++i) {
      const step = scenario.steps[i];
      try {
        await runStep(driver, step);
      } catch (error) {
        error.message = `step ${i + 1} (${step.do || step.expect}): ${error.message}`;
        throw error;
      }
    }
  } finally {
    driver.stop();
  }
}

module.exports = {runScenario};
