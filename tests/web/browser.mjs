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
