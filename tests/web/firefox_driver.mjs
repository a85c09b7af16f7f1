// Firefox for the tests, driven by puppeteer-core over WebDriver BiDi behind the few calls of
// Playwright's context and page that the tests make, so that a test reads the same in both
// browsers. Each page is a window of its own: a tab behind another is hidden in Firefox, and a
// hidden page of the site stands still.
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { startSoundServer } from "./sound_server.mjs";

const poll = 20;  // milliseconds between two tries of a function waited for
const defaultTimeout = 30000;

// A fresh profile that asks nothing on its first start and reaches no server of its own; the
// site's own storage and workers as a player's profile has them.
const preferences = {
    "browser.aboutwelcome.enabled": false,
    "browser.shell.checkDefaultBrowser": false,
    "browser.tabs.warnOnClose": false,
    "datareporting.policy.dataSubmissionEnabled": false,
    "toolkit.telemetry.enabled": false,
    "toolkit.telemetry.server": "",
    "app.update.enabled": false,
    "app.normandy.enabled": false,
    "network.captive-portal-service.enabled": false,
    "network.connectivity-service.enabled": false,
    "network.dns.disablePrefetch": true,
    "network.prefetch-next": false,
    "browser.safebrowsing.provider.mozilla.updateURL": "",
    "extensions.blocklist.enabled": false,
    "browser.region.network.url": "",
    "browser.search.geoSpecificDefaults": false,
    "messaging-system.rsexperimentloader.enabled": false,
    "app.shield.optoutstudies.enabled": false,
};

// A phone's screen: BiDi has no touch of its own in this Firefox, so the profile says that the
// pointer is a finger, as a phone's Firefox does; taps are touch pointers either way.
const phonePreferences = {
    "ui.primaryPointerCapabilities": 1,  // coarse, no hover
    "ui.allPointerCapabilities": 1,
    "dom.maxtouchpoints.testing.value": 1,
    "dom.w3c_touch_events.enabled": 1,
};

// Playwright's names of keys that BiDi names by their character.
const characterKeys = { Space: " " };

function keyParts(key) {
    // "Control+c" is the Control key held for the c; a "+" alone is the key itself
    const parts = key.length > 1 && key.includes("+") ? key.split("+") : [key];
    return parts.map((part) => characterKeys[part] ?? part);
}

class Keyboard {
    constructor(page) {
        this.page = page;
    }
    async press(key) {
        const parts = keyParts(key);
        for (const held of parts.slice(0, -1)) {
            await this.page.keyboard.down(held);
        }
        await this.page.keyboard.press(parts.at(-1));
        for (const held of parts.slice(0, -1).reverse()) {
            await this.page.keyboard.up(held);
        }
    }
    type(text) {
        return this.page.keyboard.type(text);
    }
    // text as a screen's keyboard gives it, with no key events
    async insertText(text) {
        for (const character of text) {
            await this.page.keyboard.sendCharacter(character);
        }
    }
}

class Locator {
    constructor(page, selector) {
        this.page = page;
        this.selector = selector;
    }
    async element() {
        const element = await this.page.$(this.selector);
        if (!element) {
            throw new Error(`no element ${this.selector}`);
        }
        return element;
    }
    async boundingBox() {
        return (await this.element()).boundingBox();
    }
    async textContent() {
        return (await this.element()).evaluate((element) => element.textContent);
    }
    async isVisible() {
        const element = await this.page.$(this.selector);
        return element ? element.isVisible() : false;
    }
    async count() {
        return (await this.page.$$(this.selector)).length;
    }
    async click() {
        await this.page.waitForSelector(this.selector, { visible: true });
        await (await this.element()).click();
    }
    async tap() {
        await this.page.waitForSelector(this.selector, { visible: true });
        await (await this.element()).tap();
    }
    async waitFor({ state = "visible", timeout = defaultTimeout } = {}) {
        await this.page.waitForSelector(this.selector,
            { visible: state === "visible", hidden: state === "hidden", timeout });
    }
}

class Page {
    constructor(context, page) {
        this.inner = page;
        this.keyboard = new Keyboard(page);
        this.viewport = context.viewport;
    }

    on(event, listener) {
        this.inner.on(event, listener);
        return this;
    }
    once(event, listener) {
        this.inner.once(event, listener);
        return this;
    }

    async goto(url) {
        await this.inner.goto(url);
    }
    async reload() {
        await this.inner.reload();
    }
    title() {
        return this.inner.title();
    }
    evaluate(expression, argument) {
        return this.inner.evaluate(expression, argument);
    }
    // Tried every few milliseconds, not on animation frames, which a page in the background
    // may never get.
    async waitForFunction(expression, argument, { timeout = defaultTimeout } = {}) {
        return this.inner.waitForFunction(expression, { polling: poll, timeout }, argument);
    }
    waitForTimeout(milliseconds) {
        return sleep(milliseconds);
    }
    async waitForSelector(selector, { state = "visible", timeout = defaultTimeout } = {}) {
        await new Locator(this.inner, selector).waitFor({ state, timeout });
    }

    locator(selector) {
        return new Locator(this.inner, selector);
    }
    isVisible(selector) {
        return this.locator(selector).isVisible();
    }
    isChecked(selector) {
        return this.inner.$eval(selector, (element) => element.checked);
    }
    click(selector) {
        return this.locator(selector).click();
    }
    focus(selector) {
        return this.inner.focus(selector);
    }

    async setViewportSize({ width, height }) {
        this.viewport = { ...this.viewport, width, height, isLandscape: width > height };
        await this.inner.setViewport(this.viewport);
    }
    screenshot({ path }) {
        return this.inner.screenshot({ path });
    }

    async close({ runBeforeUnload = false } = {}) {
        await this.inner.close({ runBeforeUnload });
    }
    isClosed() {
        return this.inner.isClosed();
    }
}

// The browser's one context, as Playwright's persistent context is: `options` are Playwright's
// (viewport, deviceScaleFactor, isMobile, hasTouch, serviceWorkers).
class Context {
    constructor(browser, options) {
        this.browser = browser;
        this.viewport = {
            ...options.viewport,
            deviceScaleFactor: options.deviceScaleFactor ?? 1,
            isMobile: options.isMobile ?? false,
            hasTouch: false,  // the profile's (phonePreferences)
            isLandscape: options.viewport.width > options.viewport.height,
        };
        this.initScripts = [];
        this.offline = false;
        this.pages = [];
    }

    async newPage() {
        const inner = await this.browser.newPage({ type: "window" });
        const page = new Page(this, inner);
        await inner.setViewport(this.viewport);
        for (const script of this.initScripts) {
            await inner.evaluateOnNewDocument(script);
        }
        if (this.offline) {
            await inner.setOfflineMode(true);
        }
        this.pages.push(page);
        return page;
    }
    async addInitScript(script) {
        this.initScripts.push(script);
        for (const page of this.pages.filter((p) => !p.isClosed())) {
            await page.inner.evaluateOnNewDocument(script);
        }
    }
    async setOffline(offline) {
        this.offline = offline;
        for (const page of this.pages.filter((p) => !p.isClosed())) {
            await page.inner.setOfflineMode(offline);
        }
    }
}

// Starts the browser on its own fresh profile, with a sound server of its own beside it;
// `close` ends both, the browser by its process if it lingers.
export async function launchFirefox(puppeteer, executablePath, profile, options) {
    const sound = await startSoundServer(path.join(profile, "sound"));
    try {
        return await launchWithSound(puppeteer, executablePath, profile, options, sound);
    } catch (error) {
        sound.stop();
        throw error;
    }
}

async function launchWithSound(puppeteer, executablePath, profile, options, sound) {
    const blocked = options.serviceWorkers === "block" ? { "dom.serviceWorkers.enabled": false } : {};
    const phone = options.hasTouch ? phonePreferences : {};
    const browser = await puppeteer.launch({
        browser: "firefox",
        executablePath,
        headless: true,
        userDataDir: profile,
        defaultViewport: null,
        extraPrefsFirefox: { ...preferences, ...blocked, ...phone },
        env: { ...process.env, ...sound.environment, MOZ_CRASHREPORTER_DISABLE: "1" },
        protocolTimeout: 60000,
    });
    const started = browser.process();
    return {
        context: new Context(browser, options),
        async close() {
            try {
                await browser.close();
            } finally {
                if (started.exitCode === null && started.signalCode === null) {
                    process.kill(started.pid, "SIGKILL");
                }
                sound.stop();
            }
        },
    };
}
