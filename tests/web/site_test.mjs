// The site in a headless browser: served from a sub-folder, the title, the keys the game takes
// and those it leaves to the browser, the page's own switches by keyboard, the picture scaled
// to the window, and storage that fails.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import { browserName, launchBrowser, pressKeypad } from "./browser.mjs";
import { OrvanelPage, rowText } from "./orvanel_page.mjs";
import { forgetRenderedTones, recordTones, tonesHeard, waitForRenderedTones } from "./rendered_tones.mjs";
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

// A page of its own for one test, closed whatever the test meets (an open page would hold the
// one copy's lock from the tests after it).
async function withPage(body) {
    const orvanel = new OrvanelPage(await browser.context.newPage(), artefacts);
    try {
        await body(orvanel);
    } finally {
        await orvanel.page.close();
    }
}

test("the title from a sub-folder of the server, then the first question", () => withPage(async (orvanel) => {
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
    assert.equal(await orvanel.page.title(), "Orvanel");
    assert.equal(await orvanel.page.locator("h1").textContent(), "Orvanel");
    assert.ok(await orvanel.page.isVisible("#how-to-play"));
    assert.deepEqual(orvanel.errors, []);
}));

// Tab, the function keys and the Ctrl shortcuts are the browser's (the reload, address bar and
// close keys are checked without the page, in the key table); the keypad's digits are digits.
test("the game's keys never reach the browser; its own shortcuts do", () => withPage(async (orvanel) => {
    await orvanel.open(site.url);
    await orvanel.waitFor("Press the Spacebar");
    await orvanel.hook(() => {
        window.keptByPage = [];
        window.addEventListener("keydown", (event) => {
            window.keptByPage.push([event.key, event.defaultPrevented]);
        });
    });
    await orvanel.press("ArrowDown", "ArrowUp", "PageDown", "Space", "Backspace", "Escape",
        "Control+c", "Alt+ArrowLeft", "F1", "F11", "Control+f", "Control+p", "Control+Equal",
        "Shift", "Tab");
    await pressKeypad(orvanel.page, "8");
    const kept = await orvanel.hook(() => window.keptByPage);
    assert.deepEqual(kept, [
        ["ArrowDown", true], ["ArrowUp", true], ["PageDown", true], [" ", true],
        ["Backspace", true], ["Escape", true], ["Control", false], ["c", true],
        ["Alt", false], ["ArrowLeft", false], ["F1", false], ["F11", false],
        ["Control", false], ["f", false], ["Control", false], ["p", false],
        ["Control", false], ["=", false], ["Shift", false], ["Tab", false], ["8", true],
    ]);
}));

// Tab leaves the canvas for the Mute switch, which shows where the focus is; Space there is
// the switch's, not the game's.
test("the keyboard reaches Mute, with a visible focus ring", () => withPage(async (orvanel) => {
    await orvanel.open(site.url);
    await orvanel.waitFor("Press the Spacebar");
    await orvanel.page.focus("#screen");
    const focused = [];
    for (let press = 0; press < 3 && focused.at(-1) !== "mute"; ++press) {
        await orvanel.press("Tab");
        focused.push(await orvanel.hook(() => document.activeElement.id));
    }
    assert.deepEqual(focused, ["mute"], "the switch comes next after the canvas");
    const ring = await orvanel.hook(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.equal(ring, "solid");
    await orvanel.press("Space");
    assert.equal(await orvanel.page.isChecked("#mute"), true);
    const screen = await orvanel.screen();
    assert.match(screen, /Press the Spacebar/, "the game did not take the Space");
    await orvanel.press("Space");
    assert.equal(await orvanel.page.isChecked("#mute"), false);
}));

// Whole steps where the window has room for 1x; below that the picture shrinks to the width,
// down to a phone's 320 pixels.
test("the picture keeps the 80 x 25 shape, scaled to the window", () => withPage(async (orvanel) => {
    const sizes = [];
    for (const [width, height] of [[800, 600], [1700, 950], [2300, 1300], [500, 300], [320, 640]]) {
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
    assert.deepEqual(sizes, [[720, 400], [1440, 800], [2160, 1200], [468, 260], [288, 160]]);
}));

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

// Storage that fails: a full one is a full disk, which the launcher meets by starting its
// questions again without a word, so the page says why above the picture; a refused write
// reads as a write-protected diskette, with the recovery screen. Either way play goes on once
// the storage takes the dossier again.
const storageFaults = {
    // the browser's own quota, filled up (without the dossier kept there, whose replacement by
    // one of the same length would need no more room)
    full: () => {
        for (const name of Object.keys(localStorage).filter((n) => n.startsWith("orvanel "))) {
            localStorage.removeItem(name);
        }
        let item = 0;
        for (let size = 64 * 1024; size >= 1; size = Math.floor(size / 2)) {
            try {
                for (;;) {
                    localStorage.setItem(`filler ${item++}`, "x".repeat(size));
                }
            } catch {
                // no room for one of this size: a smaller one, down to one character
            }
        }
        window.emptyStorage = () => {
            for (const name of Object.keys(localStorage).filter((n) => n.startsWith("filler"))) {
                localStorage.removeItem(name);
            }
        };
    },
    refused: () => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = () => {
            throw new DOMException("refused", "SecurityError");
        };
        window.emptyStorage = () => { Storage.prototype.setItem = setItem; };
    },
};

test("storage that is full or refused fails the write as a disk would, and play goes on", async () => {
    for (const fault of ["full", "refused"]) {
        await withPage(async (orvanel) => {
            await orvanel.open(`${site.url}?speed=25`);
            await toMazeChoice(orvanel);
            await orvanel.hook(storageFaults[fault]);
            await orvanel.type("1");
            await orvanel.press("Enter");
            await orvanel.waitFor("An error has been detected in the Maze Communications System.");
            const notice = await orvanel.page.locator("#notice");
            if (fault === "refused") {
                await orvanel.screenshot("storage-refused");
                await orvanel.press("Space");
                assert.equal(await notice.isVisible(), false);
            } else {
                assert.match(await notice.textContent(), /storage for this site is full/);
                await orvanel.press("Space");
            }
            assert.deepEqual(await orvanel.hook(() => window.orvanelTest.starts), ["Orvanel"]);
            await orvanel.hook(() => window.emptyStorage());
            await toMazeChoice(orvanel, false);
            await orvanel.type("1");
            await orvanel.press("Enter");
            await orvanel.waitForProgram("game", 2);
            assert.equal(await notice.isVisible(), false, "the notice goes once the write is kept");
            assert.deepEqual(orvanel.errors, []);
        });
    }
});

// The audio output has run since the first key: its clock moves only while it runs, and a
// second after the last tone the page lets it go again, which under load can come before a
// test looks.
async function waitForOutputStarted(orvanel) {
    await orvanel.page.waitForFunction(() => (window.orvanelTest.audio()?.currentTime ?? 0) > 0);
}

test("sound only after the first key, on the audio clock at the programs' timing; mute kept", () => withPage(async (orvanel) => {
    await orvanel.open(`${site.url}?speed=25`);
    await orvanel.waitFor("Press the Spacebar");
    assert.equal(await orvanel.hook(() => window.orvanelTest.soundRunning()), false);
    await toMazeChoice(orvanel);
    await waitForOutputStarted(orvanel);

    // The error tune of a refused maze, at the page's own speed, after a silence that let the
    // output go: the tune starts it again and waits for it.
    await orvanel.page.waitForFunction(() => !window.orvanelTest.soundRunning(), null, { timeout: 5000 });

    // Keys that ask for no tone leave it let go; the tune starts it again.
    await orvanel.hook(() => {
        const audio = window.orvanelTest.audio();
        const resume = audio.resume.bind(audio);
        window.outputStarts = 0;
        audio.resume = () => {
            ++window.outputStarts;
            return resume();
        };
        window.orvanelTest.clearSpeakerLog();
    });
    await orvanel.type("1");
    await orvanel.press("Backspace");
    assert.deepEqual(await orvanel.hook(() => ({ starts: window.outputStarts,
        changes: window.orvanelTest.speakerLog().length, running: window.orvanelTest.soundRunning() })),
    { starts: 0, changes: 0, running: false });
    await orvanel.hook(() => {
        window.orvanelTest.setSpeed(1);
        window.orvanelTest.clearSpeakerLog();
    });
    await orvanel.type("0");
    await orvanel.press("Enter");
    await orvanel.page.waitForFunction(() => {
        const log = window.orvanelTest.speakerLog();
        return log.some((change) => change.divisor === null) && log.every((change) => change.audioAt !== null);
    });
    assert.ok(await orvanel.hook(() => window.outputStarts) > 0, "the tune starts the output");
    const log = await orvanel.hook(() => window.orvanelTest.speakerLog());
    assert.ok(log.length >= 2, JSON.stringify(log));
    const playUnitMs = 2048 / 1193.18;
    for (const change of log) {
        assert.notEqual(change.audioAt, null, "every change is scheduled");
        const programGap = change.at - log[0].at;
        const audioGap = (change.audioAt - log[0].audioAt) * 1000;
        assert.ok(Math.abs(audioGap - programGap) < playUnitMs, JSON.stringify(log));
    }

    assert.equal(await orvanel.hook(() => window.orvanelTest.masterGain()), 1);
    await orvanel.page.click("#mute");
    assert.equal(await orvanel.hook(() => window.orvanelTest.masterGain()), 0);
    await orvanel.page.reload();
    await orvanel.page.waitForFunction(() => window.orvanelTest !== undefined);
    assert.equal(await orvanel.page.isChecked("#mute"), true, "the mute switch is remembered");
    await orvanel.page.click("#mute");
}));

test("the output a key started is let go a second later where no tone comes", () => withPage(async (orvanel) => {
    await orvanel.open(`${site.url}?speed=25`);
    await orvanel.waitFor("Press the Spacebar");
    await orvanel.hook(() => window.orvanelTest.clearSpeakerLog());
    await orvanel.press("Shift");  // a key the game is not given
    await waitForOutputStarted(orvanel);
    await orvanel.page.waitForFunction(() => !window.orvanelTest.soundRunning(), null, { timeout: 5000 });
    assert.deepEqual(await orvanel.hook(() => window.orvanelTest.speakerLog()), [], "no tone was asked for");
}));

// Tones as they are rendered, taken from the speaker's output by a worklet of the test's own:
// each starts where its instant on the programs' clock says, behind it by the one delay the
// page chose from the output's, and lasts its length, each to 2 ms.
//
// Firefox's output timestamp is as fresh as the audio last made, which it makes in bursts of
// about 20 ms, and its page clock counts whole milliseconds: the page's line and the test's
// reading of the rendered instants are each the freshest of readings a millisecond apart, so
// the two agree only to a millisecond or two (up to 2.1 ms seen). Said, not yet mended.
const startsEarly = browserName === "firefox" &&
    "Firefox: the tones after a silence start up to 2 ms off, its clocks read to whole milliseconds";

test("tones heard on time and for their length, on the rendered audio", (t) => withPage(async (orvanel) => {
    await orvanel.open(`${site.url}?speed=25`);
    await toMazeChoice(orvanel);
    await waitForOutputStarted(orvanel);
    await recordTones(orvanel);
    assert.equal(await orvanel.hook(() => window.orvanelTest.masterGain()), 1, "not muted");

    // the error tune of a refused maze, its notes apart, after a silence that let the output go
    await orvanel.page.waitForFunction(() => !window.orvanelTest.soundRunning(), null, { timeout: 5000 });
    await forgetRenderedTones(orvanel);  // only the tune's own tones
    await orvanel.type("0");
    await orvanel.press("Enter");
    const notes = 3;
    await waitForRenderedTones(orvanel, notes);
    const { asked, played, behind } = await tonesHeard(orvanel);
    const seen = JSON.stringify({ asked, played, behind });
    assert.ok(behind > 0, seen);
    assert.equal(played.slice(0, notes).length, notes, seen);
    assert.equal(asked.slice(0, notes).length, notes, seen);
    await t.test("each tone lasts its length", () => {
        for (let note = 0; note < notes; ++note) {
            const lengthError = (played[note].end - played[note].start) - (asked[note].end - asked[note].start);
            assert.ok(Math.abs(lengthError) < 2, `note ${note} lasts ${lengthError.toFixed(2)} ms off: ${seen}`);
        }
    });
    await t.test("each tone starts on time", { todo: startsEarly }, () => {
        for (let note = 0; note < notes; ++note) {
            const startError = played[note].start - (asked[note].start + behind);
            assert.ok(Math.abs(startError) < 2, `note ${note} starts ${startError.toFixed(2)} ms off: ${seen}`);
        }
    });
}));
