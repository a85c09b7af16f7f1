// A player's whole journey through the site in a headless browser, on a small maze book: the
// title, every option question, a wrong answer and its refusal, a maze choice and the hand-over
// to the game, a run to the high score screen, initials, Stop playing and the hand-over back,
// "Good-Bye" and "Play again"; then a reload, with the dossier and the Hall of Fame still there.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import { launchBrowser } from "./browser.mjs";
import { OrvanelPage, rowText } from "./orvanel_page.mjs";
import { serveSite, testBook } from "./site_server.mjs";

const artefacts = process.env.ORVANEL_ARTEFACTS;
const speed = 25;  // the programs' clock runs this much faster than the page's
let site;
let browser;

before(async () => {
    site = await serveSite(process.env.ORVANEL_SITE, {
        overrides: testBook(),
    });
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    await site?.close();
});

const entranceBlinks = 240;
function attribute(cells, row, column) {
    return cells[(row - 1) * 160 + (column - 1) * 2 + 1];
}

// The questions of the launcher's option dialogs, and the answers of this journey.
const options = [
    ["How many players this session?", ["1"]],
    ["Type a marker speed from 1 to 9.", ["5"]],
    ["(3) Keep no score?", ["1"]],
    ["Do you want full sound effects?", ["y"]],
];

async function answerOptions(orvanel, until) {
    const asked = [];
    for (;;) {
        const cells = await orvanel.waitFor((_, text) =>
            text.includes(until) || options.some(([question]) => text.includes(question)));
        const text = (await orvanel.screen());
        if (text.includes(until)) {
            return { asked, cells };
        }
        const [question, keys] = options.find(([q]) => text.includes(q));
        if (asked.at(-1) !== question) {
            asked.push(question);
            await orvanel.press(...keys);
        }
        await orvanel.waitFor((_, now) => !now.includes(question) || now.includes(until), 5000)
            .catch(() => undefined);
    }
}

test("the journey: options, a run to the high score, Stop playing, and back after a reload", async () => {
    const orvanel = new OrvanelPage(await browser.context.newPage(), artefacts);
    await orvanel.open(`${site.url}?speed=${speed}`);
    await orvanel.hook(() => { window.sameDocument = true; });

    await orvanel.waitFor("Press the Spacebar");
    await orvanel.press("Space");
    const { asked } = await answerOptions(orvanel, "What maze do you want to run?");
    assert.deepEqual(asked, options.map(([question]) => question), "every option question");
    await orvanel.screenshot("maze-choice");

    // A maze the book has not: the error tune, and the question again with the entry cleared.
    await orvanel.hook(() => window.orvanelTest.clearSpeakerLog());
    await orvanel.type("200");
    await orvanel.press("Enter");
    await orvanel.page.waitForFunction(() => window.orvanelTest.speakerLog().length > 0);
    const refused = await orvanel.waitFor((cells, text) =>
        text.includes("What maze do you want to run?") && !text.includes("200"));
    assert.equal(await orvanel.hook(() => window.orvanelTest.program), "Orvanel");
    assert.ok(refused);

    // Maze 1: the launcher writes the dossier and hands over to the game.
    await orvanel.type("1");
    await orvanel.press("Enter");
    await orvanel.waitForProgram("game", 2);
    const ready = await orvanel.waitFor((cells) => attribute(cells, 1, 2) === entranceBlinks);
    assert.ok(ready);
    // the title comes from "Hold tight!", which is painted before the game is loaded
    assert.equal(await orvanel.page.title(), "Maze 1 \u2013 Orvanel");
    await orvanel.screenshot("maze");
    await orvanel.press("ArrowDown");

    // The corridor ends in a pit: the run scores, and that is the level's best score.
    await orvanel.waitFor("Please enter your initials");
    await orvanel.screenshot("high-score");
    await orvanel.type("abc");
    await orvanel.press("Enter");

    await orvanel.waitFor((cells) => attribute(cells, 1, 2) === entranceBlinks);
    await orvanel.press("Escape");
    await orvanel.answer("(3) Stop playing?", "3");
    await orvanel.page.waitForFunction(() => window.orvanelTest.ended !== null, null,
        { timeout: 20000 });
    const ended = await orvanel.hook(() => window.orvanelTest.ended);
    assert.deepEqual(ended, { status: 0, report: "" });
    assert.deepEqual(await orvanel.hook(() => window.orvanelTest.starts),
        ["Orvanel", "game", "`Orvanel"], "the hand-over both ways");
    assert.equal(await orvanel.hook(() => window.sameDocument), true, "no reload between programs");
    assert.ok(await orvanel.page.isVisible("#play-again"));
    await orvanel.screenshot("good-bye");

    // Play again starts the launcher afresh on the same page.
    await orvanel.page.click("#play-again");
    await orvanel.waitFor("Press the Spacebar");
    assert.equal(await orvanel.page.isVisible("#play-again"), false);

    // After a reload the dossier comes from the browser's storage: the options are those
    // chosen, and maze 1 first shows its level's Hall of Fame with the initials.
    await orvanel.page.reload();
    await orvanel.page.waitForFunction(() => window.orvanelTest !== undefined);
    await orvanel.waitFor("Press the Spacebar");
    await orvanel.press("Space");
    await answerOptions(orvanel, "What maze do you want to run?");
    await orvanel.type("1");
    await orvanel.press("Enter");
    const fame = await orvanel.waitFor("HALL OF FAME");
    await orvanel.screenshot("hall-of-fame");
    const board = [];
    for (let row = 1; row <= 25; ++row) {
        board.push(rowText(fame, row));
    }
    assert.ok(board.some((line) => line.includes("ABC")), board.join("\n"));
    assert.deepEqual(orvanel.errors, []);
    await orvanel.page.close();
});
