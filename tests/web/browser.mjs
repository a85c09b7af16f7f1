// The browser of the tests, named by ORVANEL_BROWSER: headless Chromium driven by Playwright,
// or Firefox ESR driven by puppeteer-core (firefox_driver.mjs), each the system's own with a
// fresh profile of its own. A test runs the same in either; the few things only one driver can
// do are here, each said for both.
import { createRequire } from "node:module";
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { launchFirefox } from "./firefox_driver.mjs";

export const browserName = process.env.ORVANEL_BROWSER || "chromium";

// The locked packages are installed beside the build (scripts/setup), not in the sources.
const modules = process.env.ORVANEL_NODE_MODULES || path.join(process.cwd(), "node_modules");
const load = createRequire(path.join(modules, "index.js"));

const programs = {
    chromium: { variable: "ORVANEL_CHROMIUM", names: ["chromium", "chromium-browser", "google-chrome"],
        package: "chromium" },
    firefox: { variable: "ORVANEL_FIREFOX", names: ["firefox-esr", "firefox"], package: "firefox-esr" },
};

function findProgram() {
    const program = programs[browserName];
    if (!program) {
        throw new Error(`ORVANEL_BROWSER is "${browserName}": it is chromium or firefox`);
    }
    for (const candidate of [process.env[program.variable], ...program.names].filter(Boolean)) {
        if (candidate.includes("/")) {
            return candidate;
        }
        for (const folder of (process.env.PATH || "").split(":")) {
            const file = path.join(folder, candidate);
            try {
                accessSync(file, constants.X_OK);
                return file;
            } catch {
                // not in this folder
            }
        }
    }
    throw new Error(`no ${browserName} found: install Debian's ${program.package} or set ${program.variable}`);
}

async function launchChromium(profile, options) {
    const context = await load("playwright-core").chromium.launchPersistentContext(profile, {
        executablePath: findProgram(),
        headless: true,
        // Playwright passes --no-sandbox itself when it runs as root
        args: [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
        ],
        ...options,
    });
    return { context, close: () => context.close() };
}

// `options` are Playwright's for the context (a phone's screen and touch, service workers).
export async function launchBrowser(options = {}) {
    const profile = mkdtempSync(path.join(os.tmpdir(), `orvanel-${browserName}-`));
    const settings = { viewport: { width: 1000, height: 700 }, ...options };
    const browser = browserName === "firefox"
        ? await launchFirefox(load("puppeteer-core"), findProgram(), profile, settings)
        : await launchChromium(profile, settings);
    return {
        context: browser.context,
        async close() {
            try {
                await browser.close();
            } finally {
                rmSync(profile, { recursive: true, force: true });
            }
        },
    };
}

// A browser with a profile of its own for one test, closed whatever the test meets.
export async function withBrowser(options, body) {
    const browser = await launchBrowser(options);
    try {
        await body(browser.context);
    } finally {
        await browser.close();
    }
}

// ---- What only one of the drivers can do, said here for both ----

// The keypad's digit with Num Lock on, which Playwright's keyboard cannot press.
export async function pressKeypad(page, digit) {
    if (browserName === "firefox") {
        await page.keyboard.press(`Numpad${digit}`);
        return;
    }
    const cdp = await page.context().newCDPSession(page);
    for (const type of ["keyDown", "keyUp"]) {
        await cdp.send("Input.dispatchKeyEvent", { type, key: digit, code: `Numpad${digit}`, text: digit,
            windowsVirtualKeyCode: 96 + Number(digit), location: 3 });
    }
}

// Crashes the page's process, as a tab that dies says nothing to its site; false where the
// driver cannot (Firefox's refuses its crash page).
export async function crashPage(page) {
    if (browserName === "firefox") {
        return false;
    }
    const cdp = await page.context().newCDPSession(page);
    cdp.send("Page.crash").catch(() => undefined);
    return true;
}

// What keeps the site from being installed, as the browser says it; null where the browser
// installs no site (Firefox on a desktop).
export async function installabilityErrors(page) {
    if (browserName === "firefox") {
        return null;
    }
    const cdp = await page.context().newCDPSession(page);
    return (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors;
}

// Text as a screen's keyboard that composes words gives it: each step the word so far, the
// last one kept. Chromium composes through its input method; Firefox's driver has none, so
// there each step is typed or erased as a plain screen keyboard does, a letter at a time.
export async function composeText(page, steps) {
    if (browserName === "firefox") {
        let word = "";
        for (const step of steps) {
            let same = 0;
            while (same < word.length && same < step.length && word[same] === step[same]) {
                ++same;
            }
            for (let erased = same; erased < word.length; ++erased) {
                await page.evaluate(() => document.execCommand("delete"));
            }
            await page.keyboard.insertText(step.slice(same));
            word = step;
        }
        return;
    }
    const cdp = await page.context().newCDPSession(page);
    for (const text of steps) {
        await cdp.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
    }
    await cdp.send("Input.insertText", { text: steps.at(-1) });
}
