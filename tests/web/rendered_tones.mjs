// Tones as the page's audio output renders them, taken by a worklet of the tests' own, beside the
// tones the programs asked for: for the tone test and the benchmark.

const recorder = `
class Recorder extends AudioWorkletProcessor {
    constructor() {
        super();
        this.sounding = false;
        this.quiet = 0;
    }
    process(inputs) {
        const samples = inputs[0][0];
        for (let index = 0; samples && index < samples.length; ++index) {
            if (samples[index] !== 0) {
                if (!this.sounding) {
                    this.port.postMessage({ on: currentFrame + index });
                    this.sounding = true;
                }
                this.quiet = 0;
            } else if (this.sounding && ++this.quiet === 64) {
                this.port.postMessage({ off: currentFrame + index - 63 });
                this.sounding = false;
            }
        }
        return true;
    }
}
registerProcessor("recorder", Recorder);`;

// Puts the recorder on the speaker's output, unheard, and starts the programs' speaker log
// afresh; the page's programs then run at their normal speed.
export async function recordTones(orvanel) {
    await orvanel.hook(async (code) => {
        const context = window.orvanelTest.audio();
        await context.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
        const node = new AudioWorkletNode(context, "recorder");
        const unheard = context.createGain();
        unheard.gain.value = 0;
        window.orvanelTest.soundOutput().connect(node).connect(unheard).connect(context.destination);
        window.rendered = [];
        node.port.onmessage = (event) => window.rendered.push(event.data);
        window.orvanelTest.setSpeed(1);
        window.orvanelTest.clearSpeakerLog();
    }, recorder);
}

// Forgets what was rendered so far, so that only the tones to come are taken.
export async function forgetRenderedTones(orvanel) {
    await orvanel.hook(() => { window.rendered = []; });
}

export async function waitForRenderedTones(orvanel, count) {
    await orvanel.page.waitForFunction((wanted) => window.rendered.filter((edge) => "off" in edge).length >= wanted,
        count, { timeout: 10000 });
}

// The tones asked for and those played, each a start and an end on the page's clock in ms, and
// how far the page hears behind the programs' clock.
export async function tonesHeard(orvanel) {
    const { log, rendered, sampleRate, heard, behind } = await orvanel.hook(async () => {
        const context = window.orvanelTest.audio();
        // the output's timestamp is as fresh as the audio last made, which Firefox makes in
        // bursts of about 20 ms: the freshest of readings a millisecond apart over two bursts
        // and more (each on a timer of its own: timers set from timers wait 4 ms at least)
        let heard = null;
        const read = () => {
            const stamp = context.getOutputTimestamp();
            if (!heard || stamp.contextTime * 1000 - stamp.performanceTime > heard.audio * 1000 - heard.page) {
                heard = { audio: stamp.contextTime, page: stamp.performanceTime };
            }
        };
        await Promise.all(Array.from({ length: 40 }, (_, reading) =>
            new Promise((resolve) => setTimeout(() => resolve(read()), reading))));
        return { log: window.orvanelTest.speakerLog(), rendered: window.rendered, sampleRate: context.sampleRate,
            heard, behind: window.orvanelTest.heardBehind() };
    });
    const asked = [];
    for (const [index, change] of log.entries()) {
        if (change.divisor !== null && (index === 0 || log[index - 1].divisor === null)) {
            asked.push({ start: change.pageAt, end: log.slice(index).find((c) => c.divisor === null)?.pageAt });
        }
    }
    const heardAt = (frame) => heard.page + (frame / sampleRate - heard.audio) * 1000;
    const played = [];
    for (let index = 0; index + 1 < rendered.length; index += 2) {
        played.push({ start: heardAt(rendered[index].on), end: heardAt(rendered[index + 1].off) });
    }
    return { asked, played, behind };
}
