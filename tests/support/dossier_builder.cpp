/*
 * Keeps one Dossier in memory, lets chained setters change its fields, and turns it into file
 * bytes only when asked. Reading the shipped file and writing the bytes both go through
 * transferDossier, on a FileTable over a scratch folder made for that call, so the field layout
 * comes from that function alone. The line functions split the resulting bytes, and each call to a
 * member one writes the file anew.
 */
#include "tests/support/dossier_builder.h"

#include <stdexcept>

#include "console/file_table.h"
#include "console/sim/sim_machine.h"
#include "tests/support/scratch_folder.h"

namespace orvanel::test {

namespace {
constexpr char endOfFile = '\x1a';
}

std::filesystem::path shippedDossierPath() {
    return ORVANEL_SHIPPED_DOSSIER;
}

DossierBuilder DossierBuilder::shipped() {
    ScratchFolder folder;
    // The copy takes the file name the reader looks for, and keeps the shipped file itself out of
    // the transfer.
    std::filesystem::copy_file(shippedDossierPath(), folder.path() / std::string(dossierFileName));
    sim::SimMachine machine;
    FileTable files(machine, folder.path());
    Dossier read;
    transferDossier(files, read, dossierRead);
    return DossierBuilder(read);
}

DossierBuilder& DossierBuilder::returnRequest(std::int16_t request) {
    dossier_.returnRequest = request;
    return *this;
}

DossierBuilder& DossierBuilder::playerCount(int count) {
    dossier_.playerCount = static_cast<std::int16_t>(count);
    return *this;
}

DossierBuilder& DossierBuilder::markerSpeeds(std::initializer_list<int> speeds) {
    // Checked before the first write, so a list that is too long changes no speed. Players count
    // from 1: {3, 7} sets players 1 and 2.
    if (speeds.size() > static_cast<std::size_t>(maxPlayers)) {
        throw std::invalid_argument("a dossier holds the speeds of eight players");
    }
    int player = 1;
    for (int speed : speeds) {
        dossier_.markerSpeed(player++) = static_cast<std::int16_t>(speed);
    }
    return *this;
}

DossierBuilder& DossierBuilder::scoringMethod(std::int16_t method) {
    dossier_.scoringMethod = method;
    return *this;
}

DossierBuilder& DossierBuilder::mazeNumber(int maze) {
    dossier_.mazeNumber = static_cast<std::int16_t>(maze);
    return *this;
}

DossierBuilder& DossierBuilder::fullSound(bool wanted) {
    dossier_.fullSound.assign(1, wanted ? 'y' : 'n');  // assign: = trips a false -Wrestrict
    return *this;
}

DossierBuilder& DossierBuilder::highScore(int rank, int level, double score, std::string initials) {
    dossier_.highScores(rank, level) = score;
    dossier_.initials(rank, level) = std::move(initials);
    return *this;
}

std::string DossierBuilder::bytes() const {
    ScratchFolder folder;
    sim::SimMachine machine;
    FileTable files(machine, folder.path());
    // transferDossier fills or writes the same argument depending on its mode, so this const
    // method hands it a copy.
    Dossier written = dossier_;
    transferDossier(files, written, dossierWrite);
    return folder.read(dossierFileName);
}

std::vector<std::string> DossierBuilder::lines() const {
    return dossierLinesOf(bytes());
}

std::string DossierBuilder::firstLine() const {
    return lines().front();
}

std::vector<std::string> dossierLinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Each step resumes two bytes past the line end found: in "ab\r\nc" the first line is bytes 0
    // to 1 and the search goes on at 4.
    for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(bytes.substr(at, end - at));
    }
    // A remainder of just the end-of-file byte is no line, and empty input gives no lines.
    if (at < bytes.size() && bytes.substr(at) != std::string(1, endOfFile)) {
        lines.push_back(bytes.substr(at));  // a last line without its line end
    }
    return lines;
}

}  // namespace orvanel::test
