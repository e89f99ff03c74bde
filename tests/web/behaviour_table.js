// The behaviour suite's table (tests/behaviour, exported as JSON by behaviour_scenarios --json) run
// on the web backend in a browser page: each action as real input through puppeteer (keys, mouse,
// the clipboard), each check read from the page. The steps mean what tests/behaviour/runner.cpp
// makes of them over a driver; the driver here is the page.
//
// Two checks cannot be made from outside the page: which result (OK or Cancel) the calculator
// ended with, since the program ends either way and shows no result, and how many help commands
// reached the application, which has no help to show. The first is checked as "ended"; the
// second is counted as not observable.
'use strict';

class StepFailure extends Error {}

const kKeys = {Tab: 'Tab', Enter: 'Enter', Escape: 'Escape', F1: 'F1'};
const control = (id) => `.qm-window [data-control-id="${id}"]`;
const calculatorFrame = '.qm-window:not([data-owner])';
const stripMarks = (text) => text.replace(/&(.)/g, '$1');

class PageDriver {
  constructor(page) {
    this.page = page;
    this.answer = 'Enter';
    this.boxes = [];
    this.notObservable = [];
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
        centred: owner !== null && Math.abs(bx - ox) <= 1 && Math.abs(by - oy) <= 1,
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
  async showsProgramIcon() {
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
  async systemMenu() {
    await this.openMenu();
    const items = await this.page.$$eval('.qm-menu > *', (all) => all.map((e) => ({
      separator: e.getAttribute('role') === 'separator',
      command: Number(e.dataset.command || 0),
      text: Array.from(e.childNodes).filter((n) => !(n.classList && n.classList.contains('qm-accel')))
                .map((n) => n.textContent).join(''),
    })));
    await this.page.keyboard.press('Escape');
    return items;
  }
  async shows() {
    return this.page.$eval(calculatorFrame, (f) => !f.hidden).catch(() => false);
  }
  async takesInput() {
    return this.page.$eval(calculatorFrame,
                           (f) => !f.inert && f.contains(document.activeElement)).catch(() => false);
  }
  async ended() {
    return this.page.evaluate(() => document.documentElement.dataset.ended === 'true');
  }
}

function equal(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    throw new StepFailure(`${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

async function runStep(d, step) {
  const c = step.control;
  switch (step.do) {
    case 'type':
      await d.focus(c.id);
      await d.selectAll(c.id);
      return d.typeChars('\b' + step.text);
    case 'typeChars': return d.typeChars(step.text);
    case 'paste': return d.paste(c.id, step.text);
    case 'click': return d.click(c.id);
    case 'focus': return d.focus(c.id);
    case 'press': return d.press(step.key);
    case 'pressMnemonic': return d.pressMnemonic(step.letter);
    case 'systemCommand': return d.systemCommand(step.command);
    case 'command': return d.command(step.id);
    case 'chooseMenuItem': return d.chooseMenuItem(step.command);
    case 'closeRequest': return d.closeRequest();
    case 'arm': return d.arm(step.answer);
    case 'runModally': return d.runModally();
    case undefined: break;
    default: throw new StepFailure(`unknown action ${step.do}`);
  }
  switch (step.expect) {
    case 'text': return equal(await d.text(c.id), step.text, c.name);
    case 'focus': return equal(await d.focused(), c.id, `focus (${c.name})`);
    case 'selection':
      return equal(await d.selection(c.id), [step.start, step.end], `selection of ${c.name}`);
    case 'caption': return equal(await d.caption(), step.text, 'caption');
    case 'programIcon': return equal(await d.showsProgramIcon(), true, 'program icon');
    case 'defaultButton': return equal(await d.defaultButton(), c.id, 'default button');
    case 'menuEnd': {
      const items = await d.systemMenu();
      const last = items[items.length - 1];
      equal(items.length >= 3 && items[items.length - 2].separator && !last.separator, true,
            'a separator, then the last item');
      equal(last.text, stripMarks(step.text), 'the last item as shown');
      equal(last.command, step.command, 'its command');
      equal(items.slice(0, -1).some((i) => !i.separator && i.command === step.command), false,
            'no other item with its command');
      return;
    }
    case 'noBox':
      return equal(d.boxes.map((b) => b.caption), [], 'boxes');
    case 'box': {
      equal(d.boxes.length, 1, 'boxes seen');
      const box = d.boxes[0];
      equal(box.caption, step.caption, 'box caption');
      if (step.text) equal(box.text, step.text, 'box text');
      if (step.defaultButton) equal(box.defaultButton, step.defaultButton, 'box default button');
      equal(box.ownedByCalculator, step.ownedByCalculator, 'owned by the calculator');
      if (step.ownedByCalculator) {
        equal(box.ownerTookNoInput, true, 'the calculator took no input');
        equal(box.centred, true, 'centred over the calculator');
      }
      return equal(box.gone, true, 'the box gone');
    }
    case 'open':
      equal(await d.ended(), false, 'ended');
      equal(await d.shows(), true, 'shows');
      return equal(await d.takesInput(), true, 'takes input');
    case 'ended':
      equal(await d.ended(), true, `ended (with ${step.result.name})`);
      return equal(await d.shows(), false, 'shows');
    case 'helpCommands':
      d.notObservable.push('the help commands reaching the application');
      return;
    default: throw new StepFailure(`unknown check ${step.expect}`);
  }
}

// Runs one scenario on a page showing a calculator just opened.
async function runScenario(page, scenario) {
  const driver = new PageDriver(page);
  for (let i = 0; i < scenario.steps.length; ++i) {
    try {
      await runStep(driver, scenario.steps[i]);
    } catch (error) {
      error.message = `step ${i + 1} (${JSON.stringify(scenario.steps[i])}): ${error.message}`;
      throw error;
    }
  }
  return driver.notObservable;
}

module.exports = {runScenario};
