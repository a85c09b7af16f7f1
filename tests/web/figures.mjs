// Prints what the site costs in headless Chromium, beside the terminal build's figures: the
// CPU of all the browser's processes, by kind, while a program waits at a question, at the ready
// wait and while the marker runs (beside what the browser alone spends on an empty page and on
// as many frames), the programs' busy time per marker step, key to changed cell, key to frame
// on real mazes, the tones' start and length on the rendered audio (idle and under load), the
// first screen after load, and the site's size compressed; then the same CPU figures and the
// tones idle in headless Firefox ESR. A benchmark: it prints figures and fails only when it cannot
// measure.
//   node tests/web/figures.mjs   (ORVANEL_SITE, ORVANEL_TEST_BOOK, ORVANEL_NODE_MODULES set;
//                                 ORVANEL_TERMINAL_BENCH the native build's tests/bench folder)
import { execFileSync, spawn } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import path from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import { browserName, launchBrowser } from "./browser.mjs";
import { OrvanelPage } from "./orvanel_page.mjs";
import { forgetRenderedTones, recordTones, tonesHeard, waitForRenderedTones } from "./rendered_tones.mjs";
import { serveSite, testBook } from "./site_server.mjs";

const siteFolder = process.env.ORVANEL_SITE;
const quiet = 10000;  // milliseconds of waiting measured
const fast = 25;

function percentile(values, share) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}
const ms = (value) => `${value.toFixed(2)} ms`;

async function taskSeconds(cdp) {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find((metric) => metric.name === "TaskDuration").value;
}

// The CPU time of every process of the browser (this process's descendants), in seconds, from
// /proc, by process, each with its kind: Chromium's by its --type (a utility by its service),
// any other by its name (Firefox names its content processes for what they do).
const clockTicks = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" })) || 100;
const chromiumKinds = { renderer: "page", "gpu-process": "GPU and compositor", AudioService: "audio",
    NetworkService: "network", StorageService: "storage" };

function processKind(name, commandLine) {
    const type = commandLine.match(/--type=([\w-]+)/)?.[1];
    if (type) {
        const service = commandLine.match(/--utility-sub-type=[\w.]*\.(\w+)/)?.[1];
        const kind = type === "utility" && service ? service : type;
        return chromiumKinds[kind] ?? kind;
    }
    return /chrom|firefox/.test(name) ? "browser" : name;
}

function browserProcesses() {
    const parents = new Map();
    const spent = new Map();
    const kinds = new Map();
    for (const name of readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
        try {
            const stat = readFileSync(`/proc/${name}/stat`, "utf8");
            const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
            parents.set(Number(name), Number(fields[1]));
            spent.set(Number(name), (Number(fields[11]) + Number(fields[12])) / clockTicks);
            kinds.set(Number(name), processKind(stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")),
                readFileSync(`/proc/${name}/cmdline`, "utf8")));
        } catch {
            // gone meanwhile
        }
    }
    const browser = new Map();
    for (const [pid, seconds] of spent) {
        for (let up = parents.get(pid); up; up = parents.get(up)) {
            if (up === process.pid) {
                browser.set(pid, { seconds, kind: kinds.get(pid) });
                break;
            }
        }
    }
    return browser;
}

// The share of one core the browser's processes spent from `before` (an earlier
// browserProcesses()) over `seconds`, in all and by kind; a process that ended meanwhile (a
// closed page's) takes its time along, not the time of the others.
function browserShareSince(before, seconds) {
    let total = 0;
    const byKind = new Map();
    for (const [pid, { seconds: spent, kind }] of browserProcesses()) {
        const share = (100 * (spent - (before.get(pid)?.seconds ?? 0))) / seconds;
        total += share;
        byKind.set(kind, (byKind.get(kind) ?? 0) + share);
    }
    return { total, byKind };
}

const byKindText = (byKind) => [...byKind].filter(([, share]) => share >= 0.05)
    .sort((a, b) => b[1] - a[1]).map(([kind, share]) => `${kind} ${share.toFixed(1)}`).join(", ");

// The share of one core the page's main thread (where the browser can say), and the whole
// browser, are busy meanwhile, and how many times a second the page's picture changed (each
// change a frame for the browser).
async function cpuDuring(orvanel, cdp, work) {
    const changed = () => orvanel.hook(() => window.orvanelTest.figures.changedPictures);
    const before = cdp && await taskSeconds(cdp);
    const picturesBefore = await changed();
    const browserBefore = browserProcesses();
    const start = Date.now();
    await work();
    const seconds = (Date.now() - start) / 1000;
    return { page: cdp && (100 * ((await taskSeconds(cdp)) - before)) / seconds,
        browser: browserShareSince(browserBefore, seconds),
        pictures: ((await changed()) - picturesBefore) / seconds };
}

// After the page has come to rest at the programs' own pace, as the pages it is set beside.
async function cpuWhileWaiting(orvanel, cdp) {
    await orvanel.hook(() => window.orvanelTest.setSpeed(1));
    await orvanel.page.waitForTimeout(settle);
    return cpuDuring(orvanel, cdp, () => orvanel.page.waitForTimeout(quiet));
}

const cpuText = ({ page, browser, pictures }, goal) =>
    `${browser.total.toFixed(2)} % of one core, all the browser's processes (goal under ${goal} %): ` +
    `${byKindText(browser.byKind)}; ` +
    (page === null ? "" : `the page's main thread ${page.toFixed(2)} %; `) +
    `${pictures.toFixed(1)} pictures a second`;

// What the browser itself costs meanwhile: with an empty page, and with pages that do nothing
// but change two lines of a canvas as often as the game's picture changed, on a canvas as the
// site's (desynchronized: the browser shows it without a frame of the page) and on a plain
// one. The first is the browser's own price of those frames, which the site cannot go below.
const barePictures = {
    desynchronized: "{ alpha: false, desynchronized: true }",
    plain: "{ alpha: false }",
};

async function browserAlone(browser, picturesPerSecond, attributes = "{}") {
    const page = await browser.context.newPage();
    const interval = picturesPerSecond > 0 ? 1000 / picturesPerSecond : 0;
    await page.goto("data:text/html," + encodeURIComponent(`<body style="margin:0;background:#000">
        <canvas width="720" height="400"></canvas><script>
        const context = document.querySelector("canvas").getContext("2d", ${attributes});
        let lit = false;
        if (${interval} > 0) {
            setInterval(() => {
                lit = !lit;
                context.fillStyle = lit ? "#aaa" : "#000";
                context.fillRect(9, 13, 9, 2);
            }, ${interval});
        }
        </script></body>`));
    await page.waitForTimeout(settle);
    const before = browserProcesses();
    const start = Date.now();
    await page.waitForTimeout(quiet);
    const share = browserShareSince(before, (Date.now() - start) / 1000);
    await page.close();
    return share;
}
const settle = 1500;  // milliseconds for a page to come to rest before it is measured

async function cpuLines(browser, what, measured, goal) {
    const empty = await browserAlone(browser, 0);
    const lines = [`  CPU ${what}: ${cpuText(measured, goal)}`,
        `    the browser alone: an empty page ${empty.total.toFixed(2)} % (${byKindText(empty.byKind)})`];
    for (const [name, attributes] of Object.entries(barePictures)) {
        const frames = await browserAlone(browser, measured.pictures, attributes);
        lines.push(`      a page changing two lines of a ${name} canvas ${measured.pictures.toFixed(1)} ` +
            `times a second ${frames.total.toFixed(2)} % (${byKindText(frames.byKind)})`);
    }
    return lines;
}

// Key to the frame that shows what it changed, on a maze of the real book at marker speed 1:
// arrows up and down at a player's pace. A key that changed nothing is left out (its next
// frame is a step's or a blink's). A key pressed while the game's beep sounds is counted
// apart: the game plays its next beep only after that one, as on the terminal, so such a key
// acts when the beep ends, whatever the machine.
async function keyToFrameOn(browser, url, maze) {
    const page = await browser.context.newPage();
    const orvanel = new OrvanelPage(page, "");
    await orvanel.open(`${url}?speed=${fast}`);
    await orvanel.waitFor("Press the Spacebar");
    await orvanel.press("Space");
    await answerOptions(orvanel, "1");
    await orvanel.type(String(maze));
    await orvanel.press("Enter");
    await orvanel.waitForProgram("game", 2);
    await orvanel.waitFor((cells) => cells[3] === 240);
    await orvanel.hook(() => window.orvanelTest.setSpeed(1));
    // an arrow before the marker's first step changes nothing
    await orvanel.press("ArrowDown");
    await page.waitForTimeout(firstStepPassed);
    await orvanel.hook(() => { window.orvanelTest.figures.keyToFrame.length = 0; });
    // Up and down in turn: each turns the marker back the way it came, which is always open, so
    // every key moves it, in a corridor of one cell as in an open room.
    for (let key = 0; key < 150; ++key) {
        await page.waitForTimeout(60 + (key % 7) * 10);
        await orvanel.press(key % 2 === 0 ? "ArrowUp" : "ArrowDown");
    }
    await page.waitForTimeout(200);
    const samples = await orvanel.hook(() => window.orvanelTest.figures.keyToFrame);
    const speaker = await orvanel.hook(() => window.orvanelTest.speakerLog());
    await page.close();
    const sounding = (at) => {
        const inForce = speaker.filter((change) => change.pageAt <= at)
            .sort((a, b) => a.pageAt - b.pageAt).at(-1);
        return inForce !== undefined && inForce.divisor !== null;
    };
    const name = `maze ${maze} (level ${Math.floor((maze - 1) / 10) + 1})`;
    const duringBeep = samples.filter(([, , keyAt]) => sounding(keyAt)).map(([, toFrame]) => toFrame);
    const others = samples.filter(([, , keyAt]) => !sounding(keyAt));
    const seen = others.filter(([toDraw]) => toDraw < noChange).map(([, toFrame]) => toFrame);
    if (seen.length === 0) {
        return [`${name}: no key changed the screen (${samples.length} drawn later)`];
    }
    const lines = [`${name}: ${seen.length} keys (${others.length - seen.length} changed nothing), ` +
        `median ${ms(percentile(seen, 0.5))}, 99th percentile ${ms(percentile(seen, 0.99))} (goal p99 under 17 ms)`];
    if (duringBeep.length > 0) {
        lines.push(`  and ${duringBeep.length} keys pressed while the game's beep sounded, which act ` +
            `when it ends: median ${ms(percentile(duringBeep, 0.5))}, longest ${ms(Math.max(...duringBeep))}`);
    }
    return lines;
}
const noChange = 100;  // milliseconds: a key drawn no sooner changed nothing by itself
const firstStepPassed = 1000;  // milliseconds: a marker step at speed 1 takes 660

async function answerOptions(orvanel, markerSpeed) {
    for (const [question, answer] of [["How many players this session?", "1"],
        ["Type a marker speed from 1 to 9.", markerSpeed], ["(3) Keep no score?", "3"],
        ["Do you want full sound effects?", "y"]]) {
        await orvanel.answer(question, answer);
        await orvanel.waitFor((_, text) => !text.includes(question));
    }
    await orvanel.waitFor("What maze do you want to run?");
}

// Tones as the output renders them: the error tune of a refused maze, after a silence long enough
// for the audio output to be let go, each note's start against its instant on the programs' clock
// (behind it by the page's chosen delay) and its length against the one asked for. The first note
// is the one the output is woken for.
const tuneNotes = 3;

async function toneRun(browser, url) {
    const page = await browser.context.newPage();
    try {
        const orvanel = new OrvanelPage(page, "");
        await orvanel.open(`${url}?speed=${fast}`);
        await orvanel.waitFor("Press the Spacebar");
        await orvanel.press("Space");
        await answerOptions(orvanel, "5");
        // the keys made the audio output, which may already have been let go again
        await page.waitForFunction(() => window.orvanelTest.audio() !== null);
        await recordTones(orvanel);
        await page.waitForFunction(() => !window.orvanelTest.soundRunning(), null, { timeout: 5000 });
        await forgetRenderedTones(orvanel);
        await orvanel.type("0");
        await orvanel.press("Enter");
        await waitForRenderedTones(orvanel, tuneNotes);
        const { asked, played, behind } = await tonesHeard(orvanel);
        const starts = [];
        const lengths = [];
        for (let note = 0; note < tuneNotes && note < played.length && note < asked.length; ++note) {
            starts.push(played[note].start - (asked[note].start + behind));
            lengths.push((played[note].end - played[note].start) - (asked[note].end - asked[note].start));
        }
        return { starts, lengths, behind };
    } finally {
        await page.close();
    }
}

// `count` runs in each of the browsers at once; a run that could not be measured is counted.
async function toneRuns(browsers, url, count) {
    const runs = [];
    let failed = 0;
    await Promise.all(browsers.map(async (browser) => {
        for (let run = 0; run < count; ++run) {
            try {
                runs.push(await toneRun(browser, url));
            } catch {
                ++failed;
            }
        }
    }));
    return { runs, failed };
}

function toneText(what, { runs, failed }) {
    if (runs.length === 0) {
        return `${what}: no run measured (${failed} failed)`;
    }
    const absolute = (values) => values.map(Math.abs);
    const firsts = absolute(runs.map((run) => run.starts[0]));
    const starts = absolute(runs.flatMap((run) => run.starts));
    const lengths = absolute(runs.flatMap((run) => run.lengths));
    return `${what}, ${runs.length} runs${failed > 0 ? ` (${failed} not measured)` : ""}: ` +
        `the first note after a wake starts off by median ${ms(percentile(firsts, 0.5))}, ` +
        `largest ${ms(Math.max(...firsts))}; every note's start largest ${ms(Math.max(...starts))}, ` +
        `length largest ${ms(Math.max(...lengths))}; heard median ` +
        `${ms(percentile(runs.map((run) => run.behind), 0.5))} behind the programs' clock (goal within 2 ms)`;
}

// Busy loops at the lowest priority, one a core, ended by their pids.
function startLoad() {
    const loops = [];
    for (let core = 0; core < availableParallelism(); ++core) {
        loops.push(spawn("nice", ["-n", "19", process.execPath, "-e", "for (;;) {}"], { stdio: "ignore" }));
    }
    const stop = () => {
        for (const loop of loops) {
            if (loop.exitCode === null && loop.signalCode === null) {
                process.kill(loop.pid, "SIGKILL");
            }
        }
    };
    process.once("exit", stop);  // never left behind, whatever ends the benchmark
    return { count: loops.length, stop };
}

// Idle, then under load: every core busy at the lowest priority and three browsers playing at
// once, as a test run beside builds (the first note after a wake came late there).
async function toneLines(browser, url, { idleRuns, loadedRuns, browsersLoaded }) {
    const lines = [toneText("tones, idle", await toneRuns([browser], url, idleRuns))];
    if (loadedRuns === 0) {
        return lines;
    }
    const others = [];
    const load = startLoad();
    try {
        for (let other = 1; other < browsersLoaded; ++other) {
            others.push(await launchBrowser());
        }
        const loaded = await toneRuns([browser, ...others], url, loadedRuns);
        lines.push(toneText(`tones under load (${load.count} busy loops at nice 19, ` +
            `${browsersLoaded} browsers at once)`, loaded));
    } finally {
        load.stop();
        await Promise.all(others.map((other) => other.close()));
    }
    return lines;
}

function siteSize() {
    let raw = 0;
    let gzip = 0;
    let brotli = 0;
    for (const name of readdirSync(siteFolder)) {
        const bytes = readFileSync(path.join(siteFolder, name));
        raw += bytes.length;
        gzip += gzipSync(bytes, { level: 9 }).length;
        brotli += brotliCompressSync(bytes, {
            params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    }
    const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
    return `site: ${kb(raw)}, gzip ${kb(gzip)}, brotli ${kb(brotli)} (goal under 1 MB compressed)`;
}

function terminalFigures() {
    const folder = process.env.ORVANEL_TERMINAL_BENCH;
    const lines = [];
    for (const [program, wanted] of [["terminal_figures", /CPU|trapped arrow/],
        ["game_on_terminal", /CPU|percentile|run at speed/]]) {
        const file = folder && path.join(folder, program);
        if (!file || !existsSync(file)) {
            lines.push(`(${program} not built: no terminal figures)`);
            continue;
        }
        try {
            const output = execFileSync(file, { encoding: "utf8", timeout: 120000,
                stdio: ["ignore", "pipe", "ignore"] });
            lines.push(...output.split("\n").filter((line) => wanted.test(line)));
        } catch (error) {
            lines.push(`(${program} failed: ${error.message.split("\n")[0]})`);
        }
    }
    return lines;
}

// The CPU figures on one page: at the first question, at the ready wait of a maze and while the
// marker runs at speed 9; `cdp`, Chromium's alone, also gives the page's main thread. Returns
// them and the page, and the marker's step frames of the run.
async function cpuFigures(browser, url, cdp) {
    const page = await browser.context.newPage();
    const orvanel = new OrvanelPage(page, "");
    const session = cdp ? await cdp(page) : null;
    await orvanel.open(`${url}?speed=${fast}`);
    await orvanel.waitFor("Press the Spacebar");
    await orvanel.press("Space");
    await orvanel.waitFor("How many players this session?");
    const atQuestion = await cpuWhileWaiting(orvanel, session);
    await orvanel.hook((speed) => window.orvanelTest.setSpeed(speed), fast);
    await answerOptions(orvanel, "9");

    await orvanel.hook((speed) => window.orvanelTest.setSpeed(speed), fast);
    await orvanel.type("2");
    await orvanel.press("Enter");
    await orvanel.waitForProgram("game", 2);
    await orvanel.waitFor(entranceBlinks);
    const atReady = await cpuWhileWaiting(orvanel, session);

    // The marker's run along the route, the programs' clock at the page's pace.
    await orvanel.hook(() => { window.orvanelTest.figures.busy.length = 0; });
    await orvanel.press("ArrowDown");
    const running = await cpuDuring(orvanel, session, () => page.waitForTimeout(3000));
    const busy = await orvanel.hook(() => window.orvanelTest.figures.busy);
    const steps = busy.filter(([, drew]) => drew).map(([span]) => span);
    return { page, orvanel, atQuestion, atReady, running, steps };
}
const entranceBlinks = (cells) => cells[3] === 240;

async function cpuFigureLines(browser, { atQuestion, atReady, running }) {
    return [...await cpuLines(browser, "waiting at a question", atQuestion, 1),
        ...await cpuLines(browser, "at the ready wait", atReady, 1),
        ...await cpuLines(browser, "while the marker runs", running, 2)];
}

async function chromiumFigures(site, realSite) {
    const browser = await launchBrowser();
    const lines = [];
    try {
        const firstScreens = [];
        for (let load = 0; load < 3; ++load) {
            const page = await browser.context.newPage();
            const orvanel = new OrvanelPage(page, "");
            await orvanel.open(site.url);
            await page.waitForFunction(() => window.orvanelTest.figures.firstScreenAt !== null);
            firstScreens.push(await orvanel.hook(() => window.orvanelTest.figures.firstScreenAt));
            await page.close();
        }

        const cpu = await cpuFigures(browser, site.url, async (page) => {
            const cdp = await browser.context.newCDPSession(page);
            await cdp.send("Performance.enable");
            return cdp;
        });
        const { page, orvanel, steps } = cpu;

        // Key to changed cell: arrows in an open field at speed 1, whose own steps are far
        // apart, so a cell changed soon after a key is its move (as the terminal's figure is
        // taken).
        await orvanel.open(`${site.url}?speed=${fast}`);
        await orvanel.waitFor("Press the Spacebar");
        await orvanel.press("Space");
        await answerOptions(orvanel, "1");
        await orvanel.waitFor("What maze do you want to run?");
        await orvanel.type("3");
        await orvanel.press("Enter");
        await orvanel.waitForProgram("game", 2);
        await orvanel.waitFor(entranceBlinks);
        await orvanel.hook(() => window.orvanelTest.setSpeed(1));
        await orvanel.press("ArrowDown");
        await page.waitForTimeout(500);
        await orvanel.hook(() => { window.orvanelTest.figures.keyToDraw.length = 0; });
        for (let key = 0; key < 100; ++key) {
            await page.waitForTimeout(60 + (key % 7) * 10);
            await orvanel.press(key % 2 === 0 ? "ArrowRight" : "ArrowLeft");
        }
        const keyToDraw = await orvanel.hook(() => window.orvanelTest.figures.keyToDraw);
        await page.close();
        const tones = await toneLines(browser, site.url, { idleRuns: 12, loadedRuns: 8, browsersLoaded: 3 });
        const realMazes = [];
        for (const maze of [1, 91, 100]) {
            realMazes.push(...await keyToFrameOn(browser, realSite.url, maze));
        }

        lines.push("web, headless Chromium:");
        lines.push(...await cpuFigureLines(browser, cpu));
        lines.push(`  a marker step's frame (program and drawing, ${steps.length} frames): median ` +
            `${ms(percentile(steps, 0.5))}, 99th percentile ${ms(percentile(steps, 0.99))} (goal under 2 ms)`);
        lines.push(`  arrow key to the marker's move (${keyToDraw.length} keys): median ` +
            `${ms(percentile(keyToDraw, 0.5))}, 99th percentile ${ms(percentile(keyToDraw, 0.99))} ` +
            "(goal p99 under 20 ms)");
        lines.push("  arrow key to the frame that shows it, the real maze book:");
        lines.push(...realMazes.map((line) => `    ${line}`));
        lines.push(...tones.map((line) => `  ${line}`));
        lines.push(`  first screen after load: median ${ms(percentile(firstScreens, 0.5))} of ` +
            `${firstScreens.map((value) => value.toFixed(0)).join(", ")} ms (goal under 1 s)`);
        lines.push(`  ${siteSize()}`);
        lines.push("terminal build:");
        lines.push(...terminalFigures().map((line) => `  ${line.trim()}`));
    } finally {
        await browser.close();
    }
    return lines;
}

// Firefox's CPU figures, from a run of this benchmark of their own (ORVANEL_BROWSER=firefox),
// whose browser's processes are its own descendants (with the sound server it plays to).
// Firefox is busy with its own start for some seconds after it starts (about twice its later
// share over the first ten): the figures are taken once that is done.
async function firefoxFigures(site) {
    const browser = await launchBrowser();
    try {
        await new Promise((resolve) => setTimeout(resolve, firefoxStarts));
        const cpu = await cpuFigures(browser, site.url, null);
        await cpu.page.close();
        const tones = await toneLines(browser, site.url, { idleRuns: 6, loadedRuns: 0 });
        return ["web, headless Firefox ESR:", ...await cpuFigureLines(browser, cpu),
            ...tones.map((line) => `  ${line}`)];
    } finally {
        await browser.close();
    }
}

function firefoxFigureLines() {
    try {
        return execFileSync(process.execPath, [process.argv[1]], { encoding: "utf8",
            env: { ...process.env, ORVANEL_BROWSER: "firefox" }, timeout: firefoxWithin,
            stdio: ["ignore", "pipe", "ignore"] }).trimEnd().split("\n");
    } catch (error) {
        return [`(Firefox figures failed: ${error.message.split("\n")[0]})`];
    }
}
const firefoxStarts = 20000;  // milliseconds
const firefoxWithin = 480000;

const site = await serveSite(siteFolder, {
    overrides: testBook(),
});
const realSite = await serveSite(siteFolder);
const lines = [];
try {
    if (browserName === "firefox") {
        lines.push(...await firefoxFigures(site));
    } else {
        lines.push(...await chromiumFigures(site, realSite));
    }
} finally {
    await site.close();
    await realSite.close();
}
if (browserName !== "firefox") {
    lines.push(...firefoxFigureLines());
}
console.log(lines.join("\n"));
