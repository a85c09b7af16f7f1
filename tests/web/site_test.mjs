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
    // the cursor where the program set it: the bottom lines of its cell
    const cursor = await orvanel.hook(() => window.orvanelTest.cursor());
    assert.equal(cursor.visible, true);
    const mark = await orvanel.page.locator("#cursor").boundingBox();
    const screen = await orvanel.page.locator("#screen").boundingBox();
    assert.deepEqual([mark.x - screen.x, mark.y - screen.y, mark.width, mark.height],
        [(cursor.column - 1) * 9, (cursor.row - 1) * 16 + 13, 9, 2]);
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

// Goes from the title through the option questions to the maze choice, the programs' clock fast.
async function toMazeChoice(orvanel, fromTitle = true) {
    if (fromTitle) {
        await orvanel.waitFor("Press the Spacebar");
        await orvanel.press("Space");
    }
    for (const [question, answer] of [["How many players this session?", "1"],
        ["Type a marker speed from 1 to 9.", "5"], ["(3) Keep no score?", "1"],
        ["Do you want full sound effects?", "y"]]) {
        await orvanel.answer(question, answer);
        await orvanel.waitFor((_, text) => !text.includes(question));
    }
    await orvanel.waitFor("What maze do you want to run?");
}

// A full disk is no diskette error: the launcher carries on at its questions without a word.
// A refused write reads as a write-protected diskette: the recovery screen, then the questions.
test("storage that is full or refused fails the write as a disk would, and play goes on", async () => {
    const cases = [
        ["full", "How many players this session?"],
        ["refused", "An error has been detected in the Maze Communications System."],
    ];
    for (const [fault, outcome] of cases) {
        const orvanel = new OrvanelPage(await browser.context.newPage(), artefacts);
        await orvanel.open(`${site.url}?speed=25`);
        await toMazeChoice(orvanel);
        await orvanel.hook((kind) => { window.orvanelTest.storageFault = kind; }, fault);
        await orvanel.type("1");
        await orvanel.press("Enter");
        await orvanel.waitFor(outcome);
        if (fault === "refused") {
            await orvanel.screenshot("storage-refused");
            await orvanel.press("Space");
        }
        assert.deepEqual(await orvanel.hook(() => window.orvanelTest.starts), ["Orvanel"]);
        await orvanel.hook(() => { window.orvanelTest.storageFault = null; });
        await toMazeChoice(orvanel, false);
        await orvanel.type("1");
        await orvanel.press("Enter");
        await orvanel.waitForProgram("game", 2);
        await orvanel.page.close();
    }
});

test("sound only after the first key, on the audio clock at the programs' timing; mute kept", async () => {
    const orvanel = new OrvanelPage(await browser.context.newPage(), artefacts);
    await orvanel.open(`${site.url}?speed=25`);
    await orvanel.waitFor("Press the Spacebar");
    assert.equal(await orvanel.hook(() => window.orvanelTest.soundRunning()), false);
    await toMazeChoice(orvanel);
    await orvanel.page.waitForFunction(() => window.orvanelTest.soundRunning());

    // The error tune of a refused maze, at the page's own speed.
    await orvanel.hook(() => {
        window.orvanelTest.setSpeed(1);
        window.orvanelTest.clearSpeakerLog();
    });
    await orvanel.type("0");
    await orvanel.press("Enter");
    await orvanel.page.waitForFunction(() => window.orvanelTest.speakerLog()
        .some((change) => change.divisor === null));
    const log = await orvanel.hook(() => window.orvanelTest.speakerLog());
    assert.ok(log.length >= 2, JSON.stringify(log));
    const playUnitMs = 2048 / 1193.18;
    for (const change of log) {
        assert.notEqual(change.audioAt, null, "every change is scheduled");
        const programGap = change.at - log[0].at;
        const audioGap = (change.audioAt - log[0].audioAt) * 1000;
        assert.ok(Math.abs(audioGap - programGap) < playUnitMs, JSON.stringify(change));
    }

    assert.equal(await orvanel.hook(() => window.orvanelTest.masterGain()), 1);
    await orvanel.page.click("#mute");
    assert.equal(await orvanel.hook(() => window.orvanelTest.masterGain()), 0);
    await orvanel.page.reload();
    await orvanel.page.waitForFunction(() => window.orvanelTest !== undefined);
    assert.equal(await orvanel.page.isChecked("#mute"), true, "the mute switch is remembered");
    await orvanel.page.click("#mute");
    await orvanel.page.close();
});
