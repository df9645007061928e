// tdbot --data DIR [--player new|skilled|both] [--difficulty 0|1|2|all] [--episode 1|2|all] [--levels N]
//       [--stride N] [--no-shop] [--report PREFIX] [--strict]
// Plays the campaign headless with the balance bot, in order, carrying gems and shopping between
// levels, as the skilled player, the new player or both (each with a campaign of its own). Prints
// one line per level and exits with status 1 when a level is lost by the skilled bot or won by doing
// nothing (with --strict also when the curve misses its targets), 2 on bad arguments or
// data; a run with --stride above 1 only has to run. With --report it writes PREFIX.md (table and
// targets), PREFIX.csv and PREFIX.png (the difficulty curve) instead, prints only the problems and
// exits 0 unless the files cannot be written: the report is for review, the tests are what fail.

#include "TDBot.h"

#include "td/TDDataFiles.h"
#include "td/TDLog.h"

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Indexed by the difficulty number 0 to 2, the range `--difficulty` accepts, which every result
// and purchase stores as it was run.
const char* kDifficulty[] = {"easy", "normal", "hard"};

// Any value other than `New` prints as "skilled"; the two names are the same words `--player`
// accepts, so the printed lines, the table and the CSV read back as arguments.
const char* PlayerName(TDPlayer p)
{
    return p == TDPlayer::New ? "new" : "skilled";
}

// Returns 2 so that `main` can return its value directly as the exit status for bad arguments, the
// same status used for unreadable data or report files.
int Usage(const std::string& message)
{
    std::fprintf(stderr, "tdbot: %s\n", message.c_str());
    std::fprintf(stderr, "usage: tdbot --data DIR [--player new|skilled|both] [--difficulty 0|1|2|all]\n"
                         "             [--episode 1|2|all] [--stride N] [--levels N] [--no-shop]\n"
                         "             [--report PREFIX] [--strict]\n");
    return 2;
}

// Accepts either "all", which gives the whole range `lo`..`hi`, or one decimal number inside that
// range, which gives a one-value range: "2" with 0..2 sets `first` = `last` = 2. On any rejection
// `first` and `last` keep their old values. Callers that want a single number read `first`, so
// "all" passes for them and yields `lo`.
bool ParseRange(const std::string& text, int lo, int hi, int& first, int& last)
{
    if (text == "all")
    {
        first = lo, last = hi;
        return true;
    }
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The empty test is what rejects "": `strtol` then leaves `end` at the start, which already
    // points at the terminator, so the `*end` test alone would accept it as 0. The `*end` test
    // rejects trailing text such as "1x".
    if (text.empty() || *end != '\0' || v < lo || v > hi)
        return false;
    // The cast cannot lose anything, since `v` has already been checked against the int bounds
    // `lo` and `hi`.
    first = last = static_cast<int>(v);
    return true;
}

// Writes the Markdown report: an introduction and the wall time, one table row per result in run
// order, the shop purchases, the targets with their state, and finally every problem as a bullet.
// The boolean it returns is the stream's state, so a file that cannot be opened makes `main` exit
// with 2.
bool WriteTable(const std::string& path, const std::vector<TDBotLevelResult>& results,
                const std::vector<TDBotPurchase>& purchases, const std::vector<TDTarget>& targets,
                double seconds)
{
    std::ofstream out(path);
    out << "# Campaign balance report\n\nThe balance bot (`tdbot`) played every level in campaign order on "
           "each difficulty, carrying its gems and shopping between levels, as the skilled player and as "
           "the new player (see `Content/DESIGN.md`). \"idle\" is the same level left alone; \"unspent\" "
           "is the gold left at the end without the refunds of sold towers, \"income\" all the gold the "
           "level gave.\n\n";
    // One buffer is reused for every formatted row; `snprintf` cuts anything longer than 399
    // characters.
    char line[400];
    std::snprintf(line, sizeof line, "Wall time: %.1f s.\n\n", seconds);
    out << line;
    out << "| level | difficulty | player | result | lives | stars | score | gems | gems after | unspent | "
           "income | towers | boosters | spells | early calls | sold | enemy life | idle |\n";
    out << "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- "
           "| --- | --- |\n";
    for (const auto& r : results)
    {
        // The level prints as episode and two-digit level, such as "1-05". The unspent and income
        // columns come from the result's own methods, and the idle column shows "-" when the idle
        // level was not played.
        std::snprintf(line, sizeof line,
                      "| %d-%02d | %s | %s | %s | %d/%d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | "
                      "%d | %.1f s | %s |\n",
                      r.episode, r.level, kDifficulty[r.difficulty], PlayerName(r.player),
                      r.won ? "won" : "LOST", r.lives, r.maxLives, r.stars, r.score, r.gemsCollected,
                      r.gemsAfter, r.Unspent(), r.Income(), r.towers, r.boosters, r.spells, r.forced, r.sold,
                      r.meanLife,
                      !r.idlePlayed ? "-"
                      : r.idleWon   ? "WON"
                                    : "lost");
        out << line;
    }
    out << "\n## Shop purchases\n\n| difficulty | player | before level | upgrade | step | gems |\n| --- | "
           "--- | --- | --- | --- | --- |\n";
    for (const auto& p : purchases)
    {
        // `step` counts from 0, so the table shows the first step of an upgrade as 1.
        std::snprintf(line, sizeof line, "| %s | %s | %d-%02d | %d | %d | %d |\n", kDifficulty[p.difficulty],
                      PlayerName(p.player), p.beforeEpisode, p.beforeLevel, p.upgradeId, p.step + 1, p.gems);
        out << line;
    }
    out << "\n## Targets\n\n| target | judged | problems | state |\n| --- | --- | --- | --- |\n";
    for (const TDTarget& t : targets)
    {
        // A target is "met" only when it judged at least one level and found no problem. When
        // nothing was judged it shows "not judged" even with an empty problem list; every other
        // case shows "NOT MET".
        std::snprintf(line, sizeof line, "| %s | %d | %zu | %s |\n", t.name.c_str(), t.checked,
                      t.problems.size(),
                      t.Met()          ? "met"
                      : t.checked == 0 ? "not judged"
                                       : "NOT MET");
        out << line;
    }
    out << "\n";
    // The problems follow the table as bullets, in the order of the targets.
    for (const TDTarget& t : targets)
        for (const auto& p : t.problems)
            out << "- " << p << "\n";
    return static_cast<bool>(out);
}

// Writes one CSV row per result. Booleans print as 0 or 1, `income` and `unspent` are derived from
// the stored fields, and `idle_won` is left empty when the idle level was not played.
bool WriteCsv(const std::string& path, const std::vector<TDBotLevelResult>& results)
{
    std::ofstream out(path);
    out << "episode,level,difficulty,player,won,lives,max_lives,stars,score,gems_collected,gems_after,gold_"
           "left,"
           "spent,refunds,income,unspent,"
           "game_time,mean_enemy_life,towers,built,upgraded,boosters,spells,forced,sold,idle_won\n";
    for (const auto& r : results)
        out << r.episode << ',' << r.level << ',' << r.difficulty << ',' << PlayerName(r.player) << ','
            << r.won << ',' << r.lives << ',' << r.maxLives << ',' << r.stars << ',' << r.score << ','
            << r.gemsCollected << ',' << r.gemsAfter << ',' << r.goldLeft << ',' << r.spent << ','
            << r.refunds << ',' << r.Income() << ',' << r.Unspent() << ',' << r.gameTime << ',' << r.meanLife
            << ',' << r.towers << ',' << r.built << ',' << r.upgraded << ',' << r.boosters << ',' << r.spells
            << ',' << r.forced << ',' << r.sold << ',' << (r.idlePlayed ? std::to_string(r.idleWon) : "")
            << '\n';
    return static_cast<bool>(out);
}

// Lives lost per level: one panel per difficulty, a line per player; a lost level is a cross at
// the top of its panel.
bool WriteCurve(const std::string& path, const std::vector<TDBotLevelResult>& results)
{
    // Three panels, one per difficulty, stacked below a 60-pixel title band: H = 60 + 3 × (230 +
    // 40) = 870 pixels.
    const int W = 1000, left = 60, right = 20, top = 60, panel = 230, gap = 40;
    const int H = top + 3 * (panel + gap);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The vertical scale covers at least 10 lives and is rounded up to a multiple of 5, so the
    // 5-step grid ends exactly at the panel's top. For example, a worst loss of 12 gives (12 + 4)
    // / 5 × 5 = 15.
    int maxLost = 10;
    for (const auto& r : results)
        maxLost = std::max(maxLost, r.LivesLost());
    maxLost = (maxLost + 4) / 5 * 5;
    const double pw = W - left - right;
    // Maps a level onto 40 equal slots across the plot width, 20 per episode, with each level at
    // its slot's centre. Level 1-1 sits at left + pw × 0.5 / 40, and 2-1 at slot 20.5.
    auto X = [&](int episode, int level) { return left + pw * ((episode - 1) * 20 + level - 0.5) / 40.0; };
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, left, 25);
    cairo_show_text(cr, "Lives lost per level (cross: level lost)");
    // `colours`, `players` and `legend` share the index `p`, so a player's line, markers and
    // legend entry match.
    const double colours[2][3] = {{0.15, 0.35, 0.75}, {0.9, 0.5, 0.05}};
    const TDPlayer players[2] = {TDPlayer::Skilled, TDPlayer::New};
    const char* legend[2] = {"skilled bot", "new player"};
    cairo_set_font_size(cr, 13);
    for (int p = 0; p < 2; ++p)
    {
        // The two legend entries sit 115 pixels apart, starting 230 pixels in from the right
        // margin.
        double lx = W - right - 230 + p * 115;
        cairo_set_source_rgb(cr, colours[p][0], colours[p][1], colours[p][2]);
        cairo_rectangle(cr, lx, 15, 18, 4);
        cairo_fill(cr);
        cairo_move_to(cr, lx + 24, 22);
        cairo_show_text(cr, legend[p]);
    }
    for (int d = 0; d < 3; ++d)
    {
        const double y0 = top + d * (panel + gap);
        // No lives lost maps to the panel's bottom and `maxLost` to its top `y0`. A lost level
        // counts all its lives as lost.
        auto Y = [&](int lost) { return y0 + panel * (1.0 - double(lost) / maxLost); };
        cairo_set_line_width(cr, 1);
        cairo_set_font_size(cr, 12);
        for (int v = 0; v <= maxLost; v += 5)
        {
            cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
            cairo_move_to(cr, left, Y(v));
            cairo_line_to(cr, W - right, Y(v));
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            cairo_move_to(cr, left - 28, Y(v) + 4);
            cairo_show_text(cr, std::to_string(v).c_str());
        }
        // 2-1 is left unlabelled: it would run into 1-20, and the grey line marks it.
        for (int e = 1; e <= 2; ++e)
            for (int l = e == 1 ? 1 : 5; l <= 20; l += (l == 1 ? 4 : 5))
            {
                // The label starts 10 pixels left of its level's centre and 16 pixels below the
                // panel. The loop above labels 1-1, then every fifth level, with steps of 4 after
                // level 1 and 5 after that.
                cairo_move_to(cr, X(e, l) - 10, y0 + panel + 16);
                cairo_show_text(cr, (std::to_string(e) + "-" + std::to_string(l)).c_str());
            }
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        // Half a slot (pw / 80) left of 2-1's centre is the boundary between 1-20 and 2-1.
        cairo_move_to(cr, X(2, 1) - pw / 80.0, y0);
        cairo_line_to(cr, X(2, 1) - pw / 80.0, y0 + panel);
        cairo_stroke(cr);
        cairo_set_font_size(cr, 14);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, left + 6, y0 + 14);
        cairo_show_text(cr, kDifficulty[d]);
        for (int p = 0; p < 2; ++p)
        {
            cairo_set_source_rgb(cr, colours[p][0], colours[p][1], colours[p][2]);
            cairo_set_line_width(cr, 2);
            bool first = true;
            // The points are joined in the order of `results`, which is campaign order within one
            // run. Levels skipped by a stride are simply bridged by the line.
            for (const auto& r : results)
                if (r.difficulty == d && r.player == players[p])
                {
                    double x = X(r.episode, r.level), y = Y(r.LivesLost());
                    if (first)
                        cairo_move_to(cr, x, y);
                    else
                        cairo_line_to(cr, x, y);
                    first = false;
                }
            cairo_stroke(cr);
            // A second pass draws a marker at each point: a dot of radius 3 for a won level
            // (6.2832 is a full turn in radians) and an X of two 10-pixel strokes for a lost one.
            for (const auto& r : results)
                if (r.difficulty == d && r.player == players[p])
                {
                    double x = X(r.episode, r.level), y = Y(r.LivesLost());
                    if (r.won)
                        cairo_arc(cr, x, y, 3, 0, 6.2832);
                    else
                    {
                        cairo_move_to(cr, x - 5, y - 5), cairo_line_to(cr, x + 5, y + 5);
                        cairo_move_to(cr, x + 5, y - 5), cairo_line_to(cr, x - 5, y + 5);
                    }
                    // `cairo_fill_preserve` keeps the path so that the following stroke can
                    // outline it. This fills the dot; the cross's line segments enclose no area,
                    // so only the stroke draws them.
                    cairo_fill_preserve(cr);
                    cairo_stroke(cr);
                }
        }
    }
    // Only the context is released here; the surface lives on until it has been written out.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Writing counts as done only on `CAIRO_STATUS_SUCCESS`.
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    std::string data, report;
    // The defaults without options are all three difficulties, both episodes, every level of 20
    // and both players.
    int d0 = 0, d1 = 2, e0 = 1, e1 = 2, stride = 1, levels = 20;
    bool shop = true, strict = false;
    std::vector<TDPlayer> players = {TDPlayer::Skilled, TDPlayer::New};
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // Options that take a value match only when one follows. A trailing `--data` therefore
        // falls through to the "unknown or incomplete" message.
        bool more = i + 1 < argc;
        if (arg == "--data" && more)
            data = argv[++i];
        else if (arg == "--difficulty" && more)
        {
            if (!ParseRange(argv[++i], 0, 2, d0, d1))
                return Usage("--difficulty takes 0, 1, 2 or all");
        }
        else if (arg == "--episode" && more)
        {
            if (!ParseRange(argv[++i], 1, 2, e0, e1))
                return Usage("--episode takes 1, 2 or all");
        }
        else if (arg == "--stride" && more)
        {
            int s0 = 0, s1 = 0;
            if (!ParseRange(argv[++i], 1, 20, s0, s1))
                return Usage("--stride takes a number from 1 to 20");
            stride = s0;
        }
        else if (arg == "--levels" && more)
        {
            int n0 = 0, n1 = 0;
            if (!ParseRange(argv[++i], 1, 20, n0, n1))
                return Usage("--levels takes a number from 1 to 20");
            levels = n0;
        }
        else if (arg == "--player" && more)
        {
            std::string p = argv[++i];
            if (p == "skilled")
                players = {TDPlayer::Skilled};
            else if (p == "new")
                players = {TDPlayer::New};
            else if (p == "both")
                players = {TDPlayer::Skilled, TDPlayer::New};
            else
                return Usage("--player takes new, skilled or both");
        }
        else if (arg == "--no-shop")
            shop = false;
        else if (arg == "--report" && more)
            report = argv[++i];
        else if (arg == "--strict")
            strict = true;
        else
            return Usage("unknown or incomplete argument '" + arg + "'");
    }
    std::error_code ec;
    // The `error_code` overload does not throw: a missing path or a failed check counts as not a
    // folder, and the run stops with status 2.
    if (data.empty() || !std::filesystem::is_directory(std::filesystem::path(data) / "td", ec))
        return Usage("--data must name a folder holding td/");
    // The data root must be set before any campaign reads level files. The engine's log is then
    // switched off so that the output holds only the bot's lines.
    TDDataFiles::SetRoot(data);
    TDSetLogEnabled(false);

    auto start = std::chrono::steady_clock::now();
    std::vector<TDBotLevelResult> results;
    std::vector<TDBotPurchase> purchases;
    // Every difficulty and player pair gets a fresh `TDCampaign` with its own gems and shop.
    // Results and purchases are appended in that order, difficulty first.
    for (int d = d0; d <= d1; ++d)
        for (TDPlayer player : players)
        {
            TDCampaignOptions options;
            options.player = player;
            options.difficulty = d;
            options.firstEpisode = e0;
            options.lastEpisode = e1;
            options.levelStride = stride;
            options.levelsPerEpisode = levels;
            options.shop = shop;
            std::string error;
            // `from` marks where this run's results begin, so that only they are printed below.
            size_t from = results.size();
            if (!TDCampaign().Run(options, results, purchases, error))
            {
                std::fprintf(stderr, "tdbot: %s\n", error.c_str());
                return 2;
            }
            // When a report is requested, the per-level lines are skipped entirely, because the
            // loop condition fails at once.
            for (size_t i = from; i < results.size() && report.empty(); ++i)
            {
                const auto& r = results[i];
                std::printf(
                    "%d-%02d %-6s %-7s %s lives %2d/%2d stars %d score %5d gems %2d unspent %4d of %5d "
                    "time %4.0f s%s\n",
                    r.episode, r.level, kDifficulty[d], PlayerName(player), r.won ? "won " : "LOST", r.lives,
                    r.maxLives, r.stars, r.score, r.gemsCollected, r.Unspent(), r.Income(), r.gameTime,
                    r.idleWon ? "  (WON WITHOUT PLAYING)" : "");
                // After the level's line, the enemy kinds that reached the gate are listed with
                // their counts.
                if (!r.leaks.empty())
                {
                    std::printf("     leaked:");
                    for (const auto& [kind, n] : r.leaks)
                        std::printf(" kind %d x%d", kind, n);
                    std::printf("\n");
                }
            }
        }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The targets and curve problems are judged once, over all the runs together.
    std::vector<TDTarget> targets = TDCheckTargets(results);
    std::vector<std::string> problems = TDCheckCurve(results);
    for (const auto& p : problems)
        std::printf("problem: %s\n", p.c_str());
    for (const TDTarget& t : targets)
        std::printf("target %s: %s\n",
                    t.Met()          ? "met"
                    : t.checked == 0 ? "not judged"
                                     : "NOT MET",
                    t.name.c_str());
    std::printf("%zu levels in %.1f s\n", results.size(), seconds);
    // In report mode the files are written in the order .md, .csv, .png, and the first failure
    // stops the rest. Otherwise the exit status is 0 whatever the levels did.
    if (!report.empty())
    {
        if (!WriteTable(report + ".md", results, purchases, targets, seconds) ||
            !WriteCsv(report + ".csv", results) || !WriteCurve(report + ".png", results))
        {
            std::fprintf(stderr, "tdbot: cannot write the report '%s.*'\n", report.c_str());
            return 2;
        }
        return 0;
    }
    // A strided run skips levels and the gems they would bring, so its outcomes are not the
    // campaign's: it only has to run (the sanitized tests use it).
    // The new player may lose: its losses are judged by the targets.
    bool failed = false;
    // Any idle win, or any loss by the skilled player, fails the run, but only when no levels were
    // skipped (stride 1).
    for (const auto& r : results)
        failed = failed || ((r.idleWon || (!r.won && r.player == TDPlayer::Skilled)) && stride == 1);
    // `||` binds tighter than `?:`, so the whole condition picks 1 or 0: a failure, or any curve
    // problem under `--strict`.
    return failed || (strict && !problems.empty()) ? 1 : 0;
}
