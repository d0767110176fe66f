// Drives the browser build in headless Chromium (see scripts/test-web). Arguments: the page's
// address, a fresh profile folder, the screenshot's path. Exits non-zero naming what failed.
"use strict";
const { chromium } = require("playwright-core");

const [pageAddress, profile, screenshot] = process.argv.slice(2);
const LEVELS = 3;
const RUN_LIMIT_MS = 240000;

function fail(message) {
  console.error("test-web: " + message);
  process.exit(1);
}

async function waitFor(page, test, what, limit = RUN_LIMIT_MS) {
  try {
    await page.waitForFunction(test, null, { timeout: limit, polling: 250 });
  } catch (e) {
    fail("timed out waiting for " + what);
  }
}

const saved = (page) =>
  page.evaluate(() => ({
    level: Module.ccall("orchard_saved_int", "number", ["string"], ["LastPlayedLevel"]),
    money: Module.ccall("orchard_saved_int", "number", ["string"], ["money"]),
  }));

// Runs the page with these flags until the game exits; returns the bot's level lines.
async function play(page, query, lines, onStarted) {
  lines.length = 0;
  await page.goto(pageAddress + query);
  await waitFor(page, () => window.Module && Module.orchardState !== undefined, "the game to start");
  if (onStarted) await onStarted();
  await waitFor(page, () => Module.orchardExit !== undefined, "the bot to finish (" + query + ")");
  const code = await page.evaluate(() => Module.orchardExit);
  if (code !== 0) fail(query + ": the game exited with " + code);
  // The last write-back to the browser's storage finishes before the page goes.
  await waitFor(page, () => !Module.orchardStorage.saving, "the saved progress to be written", 20000);
}

(async () => {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium", headless: true, args, viewport: { width: 405, height: 720 },
  });
  const page = context.pages()[0] || (await context.newPage());
  const lines = [];
  const problems = [];
  page.on("console", (m) => {
    const text = m.text();
    if (/^level \d+ /.test(text) || /^autoplay: /.test(text)) {
      lines.push(text);
      console.log(text);
    } else if (/^orchard-er: first interactive frame/.test(text)) {
      console.log(text);
    } else if (/^orchard-er: /.test(text) && !/^orchard-er: exit 0$/.test(text)) {
      problems.push(text);
      console.log(text);
    }
  });
  page.on("pageerror", (e) => problems.push(e.message));

  await play(page, `?autoplay&levels=${LEVELS}&seed=7&ab=rate_us=0`, lines);
  const levelLines = lines.filter((l) => l.startsWith("level "));
  if (levelLines.length !== LEVELS) fail(`expected ${LEVELS} level lines, got ${levelLines.length}`);
  const before = await saved(page);
  if (before.level !== LEVELS) fail(`LastPlayedLevel is ${before.level} after ${LEVELS} levels`);
  if (!(before.money > 0)) fail(`no money saved after ${LEVELS} levels: ${before.money}`);

  // After a reload the saved progress is read back from the browser's storage before the game starts;
  // the bot then plays the next level, which is on the table in the screenshot.
  let after;
  await play(page, "?autoplay&levels=1&seed=8&ab=rate_us=0", lines, async () => {
    after = await saved(page);
    await waitFor(page, () => Module.orchardState === "first-frame", "the first frame");
    await page.waitForFunction(() => !document.querySelector("#cover:not(.hidden)"), null, { timeout: 10000 });
    // The house advert at the level's start closes after a few seconds; the picture is taken
    // once the bot has been working on the patient for a while.
    await page.waitForTimeout(12000);
    await page.screenshot({ path: screenshot });
  });
  if (after.level !== before.level || after.money !== before.money)
    fail(`saved progress not kept across the reload: ${JSON.stringify(before)} then ${JSON.stringify(after)}`);
  const next = lines.find((l) => l.startsWith("level "));
  if (!next || !next.startsWith(`level ${LEVELS + 1} `)) fail(`the level after the reload was not ${LEVELS + 1}: ${next}`);
  if (problems.length) fail("the page reported: " + problems.join(" | "));
  console.log(`test-web: ${LEVELS} levels, LastPlayedLevel ${after.level} and money ${after.money} kept across a reload; ` +
              `screenshot ${screenshot}`);
  await context.close();
})().catch((e) => fail(e.stack || String(e)));
