// Headless Chromium for the tests: the system's browser driven by Playwright, with a fresh
// profile of its own.
import { createRequire } from "node:module";
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

// The locked packages are installed beside the build (scripts/setup), not in the sources.
const modules = process.env.ORVANEL_NODE_MODULES || path.join(process.cwd(), "node_modules");
const { chromium } = createRequire(path.join(modules, "index.js"))("playwright-core");

function findChromium() {
    const candidates = [process.env.ORVANEL_CHROMIUM, "chromium", "chromium-browser", "google-chrome"];
    for (const candidate of candidates.filter(Boolean)) {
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
    throw new Error("no Chromium found: install Debian's chromium or set ORVANEL_CHROMIUM");
}

// `options` are Playwright's for the context (a phone's screen and touch, service workers).
export async function launchBrowser(options = {}) {
    const profile = mkdtempSync(path.join(os.tmpdir(), "orvanel-chromium-"));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: findChromium(),
        headless: true,
        // Playwright passes --no-sandbox itself when it runs as root
        args: [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
        ],
        viewport: { width: 1000, height: 700 },
        ...options,
    });
    return {
        context,
        async close() {
            await context.close();
            rmSync(profile, { recursive: true, force: true });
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
