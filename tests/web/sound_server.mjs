// A sound server of the tests' own for Firefox, which plays no sound without one: PulseAudio
// with a sink that only keeps time, on a socket in a folder of the test's own, ended by its pid.
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

const startsWithin = 10000;  // milliseconds

// Returns the environment that sends a program's sound there, and `stop`.
export async function startSoundServer(folder) {
    mkdirSync(folder, { recursive: true });
    const socket = path.join(folder, "socket");
    mkdirSync(path.join(folder, "config", "pulse"), { recursive: true });
    writeFileSync(path.join(folder, "config", "pulse", "daemon.conf"), "default-fragments = 2\ndefault-fragment-size-msec = 10\n");
    const server = spawn("pulseaudio", [
        "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no",
        "--log-level=error", "--load=module-null-sink sink_name=quiet",
        `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
    ], {
        // its state in the test's folder, never the user's
        env: { ...process.env, HOME: folder, PULSE_RUNTIME_PATH: path.join(folder, "run"),
            XDG_CONFIG_HOME: path.join(folder, "config"), DBUS_SESSION_BUS_ADDRESS: "disabled:" },
        stdio: ["ignore", "ignore", "pipe"],
    });
    let said = "";
    server.stderr.on("data", (text) => { said += text; });
    const failed = new Promise((resolve) => {
        server.once("error", (error) => resolve(error.code === "ENOENT"
            ? "no pulseaudio found: install Debian's pulseaudio" : error.message));
        server.once("exit", (code) => resolve(`pulseaudio ended (${code}): ${said}`));
    });
    const stop = () => {
        if (server.exitCode === null && server.signalCode === null && server.pid !== undefined) {
            process.kill(server.pid, "SIGTERM");
        }
    };
    for (const until = Date.now() + startsWithin; !existsSync(socket);) {
        const failure = await Promise.race([failed, sleep(50).then(() => null)]);
        if (failure !== null || Date.now() > until) {
            stop();
            throw new Error(failure ?? `pulseaudio made no socket in ${startsWithin} ms: ${said}`);
        }
    }
    return { environment: { PULSE_SERVER: `unix:${socket}` }, stop };
}
