// Drives the club's board in a chromium that the test started (tests/e2e/lib/browser.bash)
// through its DevTools port, one step per run, so that the shell test can do its own steps
// (a QSO typed in tmux, the board restarted) in between. The page stays open in the
// browser from one step to the next.
//   node board_page.cjs open                         the board in a new page, drawn once
//   node board_page.cjs station NAME BANDMODE QSOS TOTAL SINCE_MS LIMIT_MS
//        until NAME's line shows BANDMODE and QSOS and the club total is TOTAL; fails
//        when that is later than LIMIT_MS after SINCE_MS (ms since 1970)
//   node board_page.cjs text SELECTOR TEXT           until an element shows TEXT, as text
//   node board_page.cjs lost | back                  until the banner of a lost link shows, or goes
//   node board_page.cjs requests                     nothing but GET and HEAD, nothing but the page's paths
//   node board_page.cjs screenshot FILE WIDTH HEIGHT [view]
//   node board_page.cjs first-paint                  a fresh page: its first paint and first state, in ms
// Environment: BROWSER_TOOLS (the npm packages), BROWSER_URL (DevTools), BOARD_URL.
'use strict';

const path = require('path');
const puppeteer = require(path.join(process.env.BROWSER_TOOLS, 'node_modules', 'puppeteer-core'));

const boardUrl = process.env.BOARD_URL;
const WAIT_MS = 20000;

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exit(1);
}

async function boardPage(browser) {
  const pages = await browser.pages();
  const page = pages.find((p) => p.url().startsWith(boardUrl));
  if (!page) fail('no page of the board is open');
  return page;
}

// Until `predicate` (run in the page, with `args`) is true; how long it took, in ms.
async function until(page, what, predicate, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout: WAIT_MS, polling: 20 }, ...args);
  } catch (error) {
    const shown = await page.evaluate(() => document.body.innerText).catch(() => '(no page)');
    fail(`${what} did not happen within ${WAIT_MS} ms; the page shows:\n${shown}`);
  }
}

const steps = {
  async open(browser) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    await page.goto(boardUrl, { waitUntil: 'load' });
    await until(page, 'the first state', () => document.querySelector('#grid tbody tr') !== null);
    if (errors.length > 0) fail(`the page reported errors: ${errors.join('; ')}`);
  },

  async station(browser, name, bandMode, qsos, total, sinceMs, limitMs) {
    const page = await boardPage(browser);
    await until(page, `station ${name} on ${bandMode} with ${qsos} QSOs, club total ${total}`,
      (name, bandMode, qsos, total) => {
        const row = [...document.querySelectorAll('#stations tbody tr')]
          .find((r) => r.cells[0] && r.cells[0].textContent === name);
        return row !== undefined && row.cells[1].textContent.startsWith(bandMode) &&
          row.cells[2].textContent === qsos && document.getElementById('total').textContent === total;
      }, name, bandMode, qsos, total);
    const took = Date.now() - Number(sinceMs);
    console.log(`shown after ${took} ms`);
    if (took > Number(limitMs)) fail(`station ${name}'s QSO showed after ${took} ms, more than ${limitMs} ms`);
  },

  async text(browser, selector, text) {
    const page = await boardPage(browser);
    await until(page, `"${text}" in ${selector}`,
      (selector, text) => [...document.querySelectorAll(selector)].some((e) => e.textContent.includes(text)),
      selector, text);
  },

  // Markup from the stream is text: no element of it exists, and the page's own elements
  // hold nothing but text where the stream's texts go.
  async 'no-markup'(browser, ...tags) {
    const page = await boardPage(browser);
    const found = await page.evaluate((tags) => tags.filter((t) => document.getElementsByTagName(t).length > 0), tags);
    if (found.length > 0) fail(`elements made from the stream's texts: ${found.join(', ')}`);
    const nested = await page.evaluate(() => [...document.querySelectorAll('#warnings li, #stations td, #newest td, #call')]
      .filter((e) => e.children.length > 0).length);
    if (nested > 0) fail(`${nested} of the page's text cells hold elements`);
  },

  async lost(browser) {
    const page = await boardPage(browser);
    await until(page, 'the banner of a lost link', () => !document.getElementById('lost').hidden);
  },

  async back(browser) {
    const page = await boardPage(browser);
    await until(page, 'the link back', () => document.getElementById('lost').hidden);
  },

  // Any method but GET and HEAD is refused, and nothing but the page's own paths is there.
  async requests() {
    const refused = [];
    for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS']) {
      for (const where of ['/', '/events', '/board.js', '/anything']) {
        const response = await fetch(new URL(where, boardUrl), { method, body: method === 'POST' ? 'x=1' : undefined });
        if (response.status !== 405) refused.push(`${method} ${where}: ${response.status}`);
      }
    }
    for (const where of ['/index.html', '/board.js.map', '/../etc/passwd', '/events/x', '/boardXcss', '/favicon.ico']) {
      const response = await fetch(new URL(where, boardUrl));
      if (response.status !== 404) refused.push(`GET ${where}: ${response.status}`);
    }
    for (const where of ['/', '/board.css', '/board.js']) {
      const response = await fetch(new URL(where, boardUrl));
      const policy = response.headers.get('content-security-policy') || '';
      if (response.status !== 200 || !policy.includes("script-src 'self'") || policy.includes('unsafe'))
        refused.push(`GET ${where}: ${response.status}, policy "${policy}"`);
    }
    if (refused.length > 0) fail(`answered otherwise than expected:\n${refused.join('\n')}`);
  },

  // The whole page, or with "view" only what the window shows.
  async screenshot(browser, file, width, height, view) {
    const page = await boardPage(browser);
    await page.setViewport({ width: Number(width), height: Number(height) });
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.screenshot({ path: file, fullPage: view !== 'view' });
  },

  async 'first-paint'(browser) {
    const page = await browser.newPage();
    // When the first state stands in the page, by the page's own clock.
    await page.evaluateOnNewDocument(() => {
      new MutationObserver((changes, observer) => {
        if (document.querySelector('#grid tbody tr') === null) return;
        window.firstStateMs = performance.now();
        observer.disconnect();
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto(boardUrl, { waitUntil: 'load' });
    await until(page, 'the first state and the first paint', () => window.firstStateMs !== undefined &&
      performance.getEntriesByName('first-contentful-paint').length > 0);
    const figures = await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      return { firstContentfulPaintMs: paint.startTime, firstStateMs: window.firstStateMs };
    });
    console.log(JSON.stringify(figures));
    await page.close();
  },
};

(async () => {
  const [step, ...args] = process.argv.slice(2);
  if (!steps[step]) fail(`no step "${step}"`);
  const browser = await puppeteer.connect({ browserURL: process.env.BROWSER_URL, defaultViewport: null });
  try {
    await steps[step](browser, ...args);
  } finally {
    await browser.disconnect();
  }
})().catch((error) => fail(String(error && error.stack || error)));
