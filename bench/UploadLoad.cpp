// SPDX-License-Identifier: GPL-3.0-or-later
// The load of uploads on a results server on this machine: distinct
// replays of some minutes of play, each played by the rules and signed by
// its player, sent by many clients at once, each on one keep-alive
// connection, until every upload is sent or the time is up:
//   UploadLoad --server http://127.0.0.1:PORT [--uploads N] [--clients N]
//              [--players N] [--play-seconds S] [--seconds S] [--threads N]
//              [--seed N] [--warm-up N]
// The replays are all made before the first is sent. It prints one line of
// figures (uploads a second, the 50th and 99th percentiles of the latency,
// the count of each answer), and exits 1 when an upload met anything but
// 201 or 200.
#include "SignedUploads.h"
#include "UploadClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace plimtok::test;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::string server;
    int uploads = 20'000;
    int clients = 64;
    int players = 64;
    int playSeconds = 300;
    double seconds = 60;
    int threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    unsigned seed = 1;
    // Uploads sent first and left out of the figures: the server's first
    // connections, the database's first pages.
    int warmUp = 0;
};

[[noreturn]] void usage() {
    std::fputs("usage: UploadLoad --server http://127.0.0.1:PORT [--uploads N] [--clients N]\n"
               "                  [--players N] [--play-seconds S] [--seconds S] [--threads N]\n"
               "                  [--seed N] [--warm-up N]\n",
               stderr);
    std::exit(2);
}

Options readOptions(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            usage();
        const char* value = argv[++i];
        try {
            if (name == "--server")
                options.server = value;
            else if (name == "--uploads")
                options.uploads = std::stoi(value);
            else if (name == "--clients")
                options.clients = std::stoi(value);
            else if (name == "--players")
                options.players = std::stoi(value);
            else if (name == "--play-seconds")
                options.playSeconds = std::stoi(value);
            else if (name == "--seconds")
                options.seconds = std::stod(value);
            else if (name == "--threads")
                options.threads = std::stoi(value);
            else if (name == "--seed")
                options.seed = static_cast<unsigned>(std::stoul(value));
            else if (name == "--warm-up")
                options.warmUp = std::stoi(value);
            else
                usage();
        } catch (const std::logic_error&) {
            usage();
        }
    }
    if (options.server.empty() || options.uploads <= 0 || options.clients <= 0 ||
        options.players <= 0 || options.playSeconds <= 0 || options.seconds <= 0 ||
        options.warmUp < 0)
        usage();
    return options;
}

double percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty())
        return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

} // namespace

int main(int argc, char* argv[]) {
    const Options options = readOptions(argc, argv);
    std::pair<std::string, std::uint16_t> server;
    try {
        server = loopbackAddressOf(options.server);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "UploadLoad: %s\n", error.what());
        return 2;
    }

    const auto makingStart = Clock::now();
    UploadsPlan plan;
    plan.count = options.uploads + options.warmUp;
    plan.players = options.players;
    plan.threads = options.threads;
    plan.play.seed = options.seed;
    plan.play.milliseconds = static_cast<std::uint32_t>(options.playSeconds) * 1000;
    const std::vector<SignedUpload> uploads = makeSignedUploads(plan);
    std::size_t bodyBytes = 0;
    for (const SignedUpload& upload : uploads)
        bodyBytes += upload.body.size();
    std::fprintf(stderr, "made %zu replays of %d s of play (%zu bytes on average) in %.1f s\n",
                 uploads.size(), options.playSeconds, bodyBytes / uploads.size(),
                 std::chrono::duration<double>(Clock::now() - makingStart).count());

    std::atomic<std::size_t> next{0};
    std::mutex resultsMutex;
    std::vector<double> latencies;
    latencies.reserve(uploads.size());
    std::map<std::string, int> answers;

    auto client = [&](const std::size_t end, const Clock::time_point deadline) {
        HttpConnection connection(server.first, server.second);
        std::vector<double> mine;
        std::map<std::string, int> myAnswers;
        for (std::size_t i; Clock::now() < deadline && (i = next.fetch_add(1)) < end;) {
            const auto sent = Clock::now();
            std::string answer;
            try {
                answer = std::to_string(connection.send(uploads[i]).status);
            } catch (const std::runtime_error& error) {
                answer = "failed";
                std::fprintf(stderr, "upload %zu: %s\n", i, error.what());
            }
            mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            ++myAnswers[answer];
        }
        const std::lock_guard lock(resultsMutex);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
        for (const auto& [answer, count] : myAnswers)
            answers[answer] += count;
    };
    auto runClients = [&](const std::size_t end, const double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds));
        std::vector<std::jthread> clients;
        clients.reserve(static_cast<std::size_t>(options.clients));
        for (int c = 0; c < options.clients; ++c)
            clients.emplace_back(client, end, deadline);
    };

    if (options.warmUp > 0) {
        runClients(static_cast<std::size_t>(options.warmUp), options.seconds);
        std::fprintf(stderr, "warm-up: %zu uploads\n", latencies.size());
        // Each client took one number past the warm-up's end on its way out.
        next = static_cast<std::size_t>(options.warmUp);
        latencies.clear();
        answers.clear();
    }
    const auto measuredStart = Clock::now();
    runClients(uploads.size(), options.seconds);
    const double elapsed = std::chrono::duration<double>(Clock::now() - measuredStart).count();

    std::sort(latencies.begin(), latencies.end());
    std::string answerText;
    bool allAccepted = true;
    for (const auto& [answer, count] : answers) {
        answerText += " " + answer + ":" + std::to_string(count);
        allAccepted = allAccepted && (answer == "201" || answer == "200");
    }
    std::printf("uploads=%zu seconds=%.2f per_second=%.1f p50_ms=%.2f p99_ms=%.2f "
                "body_bytes=%zu answers=%s\n",
                latencies.size(), elapsed, static_cast<double>(latencies.size()) / elapsed,
                percentile(latencies, 0.50), percentile(latencies, 0.99),
                bodyBytes / uploads.size(), answerText.empty() ? "" : answerText.c_str() + 1);
    return allAccepted && !latencies.empty() ? 0 : 1;
}
