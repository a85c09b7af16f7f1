// The site in headless Chromium: served from a sub-folder, the title, the keys the game takes
// and those it leaves to the browser, and the picture scaled in whole steps.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import { launchBrowser } from "./browser.mjs";
import { OrvanelPage, rowText } from "./orvanel_page.mjs";
import { serveSite } from "./site_server.mjs";

const siteFolder = process.env.ORVANEL_SITE;
const artefacts = process.env.ORVANEL_ARTEFACTS;
let site;
let browser;

before(async () => {
    site = await serveSite(siteFolder, { prefix: "/games/orvanel/" });
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    await site?.close();
});

test("the title from a sub-folder of the server, then the first question", async () => {
    const orvanel = new OrvanelPage(await browser.context.newPage(), artefacts);
    await orvanel.open(`${site.url}?speed=25`);  // the title animation in a second or two
    const cells = await orvanel.waitFor("Press the Spacebar");
    assert.match(rowText(cells, 20), /Serial Number \d{10}/);
    await orvanel.screenshot("title");
    await orvanel.press("Space");
    await orvanel.waitFor("How many players this session?");
    assert.deepEqual(orvanel.errors, []);
    await orvanel.page.close();
});

test("the game's keys never reach the browser; its own shortcuts do", async () => {
    const orvanel = new OrvanelPage(await browser.context.newPage(), artefacts);
    await orvanel.open(site.url);
    await orvanel.waitFor("Press the Spacebar");
    await orvanel.hook(() => {
        window.keptByPage = [];
        window.addEventListener("keydown", (event) => {
            window.keptByPage.push([event.key, event.defaultPrevented]);
        });
    });
    await orvanel.press("ArrowDown", "ArrowUp", "PageDown", "Space", "Backspace", "Tab", "Escape",
        "Control+c", "Alt+ArrowLeft", "F11", "Shift");
    const kept = await orvanel.hook(() => window.keptByPage);
    assert.deepEqual(kept, [
        ["ArrowDown", true], ["ArrowUp", true], ["PageDown", true], [" ", true],
        ["Backspace", true], ["Tab", true], ["Escape", true], ["Control", false], ["c", true],
        ["Alt", false], ["ArrowLeft", false], ["F11", false], ["Shift", false],
    ]);
    await orvanel.page.close();
});

test("the picture keeps the 80 x 25 shape, scaled to the window in whole steps", async () => {
    const orvanel = new OrvanelPage(await browser.context.newPage(), artefacts);
    const sizes = [];
    for (const [width, height] of [[800, 600], [1700, 950], [2300, 1300], [500, 300]]) {
        await orvanel.page.setViewportSize({ width, height });
        if (sizes.length === 0) {
            await orvanel.open(site.url);
            await orvanel.waitFor("Press the Spacebar");
        }
        await orvanel.page.waitForTimeout(50);
        sizes.push(await orvanel.hook(() => {
            const box = document.getElementById("screen").getBoundingClientRect();
            return [box.width, box.height];
        }));
    }
    assert.deepEqual(sizes, [[720, 400], [1440, 800], [2160, 1200], [720, 400]]);
    await orvanel.page.close();
});
