#include "import/pdf/pdf_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <tuple>

#include "import/csv/csv_tables.h"
#include "import/pdf/pdf_table_words.h"
#include "model/ostrel_error.h"
#include "values/ostrel_value.h"
#include "values/text.h"

namespace PDFLayout {

namespace {

using CSVTables::ColumnKind;
using PDFTextWire::PageWords;
using PDFTextWire::Word;

// One word on a line, with the horizontal extent the table is read by.
struct Token {
    std::string_view text;
    float left, right, top, bottom;
};

struct Line {
    std::vector<Token> tokens;
    size_t page;
    float top, bottom;
};

// Words placed side by side with less than about half a letter's height between them belong
// to one phrase: "Money out", "1 234,56", "45.10 Cr".
struct Cell {
    std::string text;
    float left, right;
    size_t first, end;  // the tokens it spans
};

struct Column {
    ColumnKind kind;
    float left, right;
    std::string label;
};

bool isNumericKind(ColumnKind kind)
{
    return kind == ColumnKind::amount || kind == ColumnKind::debit || kind == ColumnKind::credit ||
           kind == ColumnKind::balance;
}

bool isDateKind(ColumnKind kind)
{
    return kind == ColumnKind::date || kind == ColumnKind::valueDate;
}

bool hasDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Upright words grouped into lines by vertical overlap, top to bottom and left to right.
// Turned words (watermarks, codes printed up the margin) are no part of the table.
std::vector<Line> linesOf(const PageWords &page, size_t pageIndex)
{
    std::vector<const Word *> words;
    words.reserve(page.words.size());
    for (const Word &word : page.words) {
        if (word.rotation != 0 || word.text.empty() || !std::isfinite(word.left) ||
            !std::isfinite(word.right) || !std::isfinite(word.top) || !std::isfinite(word.bottom) ||
            word.right < word.left || word.bottom < word.top)
            continue;
        words.push_back(&word);
    }
    // Letters far taller than the page's text are a watermark or a logo, and would join the
    // lines they cross into one.
    if (!words.empty()) {
        std::vector<float> heights;
        heights.reserve(words.size());
        for (const Word *word : words)
            heights.push_back(word->bottom - word->top);
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        const float tallest = 2.5f * std::max(1.0f, heights[heights.size() / 2]);
        std::erase_if(words, [&](const Word *word) { return word->bottom - word->top > tallest; });
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const Word *a, const Word *b) { return a->top + a->bottom < b->top + b->bottom; });
    std::vector<Line> lines;
    for (const Word *word : words) {
        const float middle = (word->top + word->bottom) / 2;
        if (lines.empty() || middle < lines.back().top || middle > lines.back().bottom)
            lines.push_back({{}, pageIndex, word->top, word->bottom});
        Line &line = lines.back();
        line.tokens.push_back({word->text, word->left, word->right, word->top, word->bottom});
    }
    for (Line &line : lines)
        std::stable_sort(line.tokens.begin(), line.tokens.end(),
                         [](const Token &a, const Token &b) { return a.left < b.left; });
    return lines;
}

float heightOf(const Token &token)
{
    return std::max(1.0f, token.bottom - token.top);
}

bool closeTogether(const Token &a, const Token &b)
{
    return b.left - a.right < 0.5f * std::max(heightOf(a), heightOf(b));
}

std::vector<Cell> cellsOf(const Line &line)
{
    std::vector<Cell> cells;
    for (size_t i = 0; i < line.tokens.size(); ++i) {
        const Token &token = line.tokens[i];
        if (cells.empty() || !closeTogether(line.tokens[i - 1], token)) {
            cells.push_back({std::string(token.text), token.left, token.right, i, i + 1});
        } else {
            Cell &cell = cells.back();
            cell.text += ' ';
            cell.text += token.text;
            cell.right = std::max(cell.right, token.right);
            cell.end = i + 1;
        }
    }
    return cells;
}

std::string joined(const Line &line, size_t first, size_t end)
{
    std::string text;
    for (size_t i = first; i < end; ++i) {
        if (!text.empty())
            text += ' ';
        text += line.tokens[i].text;
    }
    return text;
}

// ---- Amounts -------------------------------------------------------------------------------

struct Amount {
    int64_t cents = 0;  // as printed: negative only for a printed sign or parentheses
    int mark = 0;       // +1 for a credit mark (CR, Cr, C), -1 for a debit mark (DR, Dr., D)
};

// The text of an amount without its credit or debit mark, and the mark.
std::string_view withoutMark(std::string_view text, int &mark)
{
    mark = 0;
    if (text.ends_with('.') && text.size() >= 3 &&
        (text[text.size() - 2] == 'r' || text[text.size() - 2] == 'R'))
        text.remove_suffix(1);
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (text.size() >= 3) {
        const char a = lower(text[text.size() - 2]), b = lower(text[text.size() - 1]);
        const char before = text[text.size() - 3];
        if (b == 'r' && (a == 'c' || a == 'd') &&
            (before == ' ' || before == ')' || (before >= '0' && before <= '9'))) {
            mark = a == 'c' ? 1 : -1;
            return OstrelText::trimmed(text.substr(0, text.size() - 2));
        }
    }
    if (text.size() >= 2) {
        const char b = lower(text.back());
        const char before = text[text.size() - 2];
        // C and D in any case; German balances mark Haben and Soll with a capital H and S.
        const bool letter = b == 'c' || b == 'd' || text.back() == 'H' || text.back() == 'S';
        if (letter && (before == ' ' || before == ')' || (before >= '0' && before <= '9'))) {
            mark = b == 'c' || b == 'h' ? 1 : -1;
            return OstrelText::trimmed(text.substr(0, text.size() - 1));
        }
    }
    return text;
}

// An amount with two decimals, so that a page number, a year or a reference never passes for
// money: 1,234.56  1.234,56  1'427.25  1 234,56  (12.00)  -$5.00  12,50-  45.10 Cr  3.00 D.
std::optional<Amount> readAmount(std::string_view text)
{
    text = OstrelText::trimmed(text);
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    Amount amount;
    text = withoutMark(text, amount.mark);
    // The figure itself: digits and group separators, then a decimal separator and two digits.
    std::string_view core = text;
    while (!core.empty() && (core.front() == '(' || core.front() == '-' || core.front() == '+' ||
                             core.front() == ' ' || core.front() == '$'))
        core.remove_prefix(1);
    for (std::string_view prefix : {"\u2212", "\u00A3", "\u20AC"})
        while (core.starts_with(prefix))
            core.remove_prefix(prefix.size());
    core = OstrelText::trimmed(core);
    while (!core.empty() && (core.back() == ')' || core.back() == '-' || core.back() == ' '))
        core.remove_suffix(1);
    if (core.size() < 4 || core.front() < '0' || core.front() > '9')
        return std::nullopt;
    const size_t n = core.size();
    if ((core[n - 3] != '.' && core[n - 3] != ',') || !hasDigit(core.substr(n - 2)) || core[n - 2] < '0' ||
        core[n - 2] > '9' || core[n - 1] < '0' || core[n - 1] > '9')
        return std::nullopt;
    for (size_t i = 0; i + 3 < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(core[i]);
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '\'' || c == ' ' || c >= 0x80))
            return std::nullopt;
    }
    const std::optional<int64_t> cents = OstrelValue::parseAmount(text);
    if (!cents)
        return std::nullopt;
    amount.cents = *cents;
    return amount;
}

// ---- Currency ------------------------------------------------------------------------------

// The ISO code a word printed beside an amount or in a money column's header names: the code
// itself ("EUR", "(USD)"), the euro's name, or the rupee's abbreviation; empty for any other.
std::string_view currencyOfWord(std::string_view word)
{
    while (!word.empty() && (word.front() == '(' || word.front() == '['))
        word.remove_prefix(1);
    while (!word.empty() &&
           (word.back() == ')' || word.back() == ']' || word.back() == ':' || word.back() == '.'))
        word.remove_suffix(1);
    static constexpr std::string_view codes[] = {"EUR", "USD", "GBP", "CHF", "SEK", "NOK", "DKK", "PLN",
                                                 "INR", "SGD", "AUD", "CAD", "JPY", "CZK", "HUF", "NZD",
                                                 "HKD", "ZAR", "MYR", "IDR", "PHP", "THB", "MXN", "BRL"};
    for (std::string_view code : codes)
        if (word == code)
            return code;
    if (word == "Euro" || word == "EURO" || word == "Euros" || word == "\u20AC")
        return "EUR";
    if (word == "\u00A3")
        return "GBP";
    if (word == "Rs" || word == "\u20B9")
        return "INR";
    return {};
}

// The currency an amount's own symbol names: the euro and pound signs are each one currency's;
// a dollar sign is many countries' and names none.
std::string_view currencyOfSymbol(std::string_view amount)
{
    if (amount.find("\u20AC") != std::string_view::npos)
        return "EUR";
    if (amount.find("\u00A3") != std::string_view::npos)
        return "GBP";
    return {};
}

// ---- Dates ---------------------------------------------------------------------------------

// A date as printed, before the day and month order and the year are known.
struct PrintedDate {
    enum class Form { numeric, iso, named } form = Form::numeric;
    int first = 0, second = 0;  // numeric: the two leading numbers; otherwise month and day
    int year = 0;               // 0 when the date is printed without one
};

int monthNamed(std::string_view folded)
{
    static const std::array<std::vector<std::string_view>, 12> names = {{
        {"jan", "janv", "january", "janvier", "januar", "janner", "enero", "ene", "gennaio", "gen", "janeiro",
         "januari"},
        {"feb", "febr", "fev", "fevr", "february", "fevrier", "februar", "febrero", "febbraio", "fevereiro",
         "februari"},
        {"mar", "mars", "march", "marz", "maerz", "marzo", "marco", "maart", "mrt"},
        {"apr", "avr", "april", "avril", "abril", "abr", "aprile"},
        {"may", "mai", "mayo", "maggio", "maio", "mei", "mag"},
        {"jun", "juin", "june", "juni", "junio", "giugno", "giu", "junho"},
        {"jul", "juil", "july", "juillet", "juli", "julio", "luglio", "lug", "julho"},
        {"aug", "aou", "aout", "august", "agosto", "ago", "augustus"},
        {"sep", "sept", "september", "septembre", "septiembre", "settembre", "set", "setembro"},
        {"oct", "okt", "october", "octobre", "oktober", "octubre", "ottobre", "ott", "outubro", "out"},
        {"nov", "november", "novembre", "noviembre", "novembro"},
        {"dec", "dez", "dic", "december", "decembre", "dezember", "diciembre", "dicembre", "dezembro"},
    }};
    for (size_t month = 0; month < names.size(); ++month)
        if (std::find(names[month].begin(), names[month].end(), folded) != names[month].end())
            return static_cast<int>(month) + 1;
    return 0;
}

std::optional<int> number(std::string_view digits, size_t fewest, size_t most)
{
    if (digits.size() < fewest || digits.size() > most)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int fullYear(int year, size_t digits)
{
    return digits == 2 ? (year < 70 ? 2000 + year : 1900 + year) : year;
}

// "15/01/2024", "15.01.24", "23 / 06 / 2025", "2024-01-15", "15.01.", "15/01", "15 Jan 2024",
// "15-Jan-24", "15 Jan", "Jan 15, 2024", "Jan 15".
std::optional<PrintedDate> readDate(std::string_view text)
{
    if (text.empty() || text.size() > 24)
        return std::nullopt;
    // Pieces: runs of digits and runs of letters; separators between them.
    std::vector<std::string_view> pieces;
    std::vector<char> separators;  // the separator before each piece after the first
    char separator = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
        if (!digit && !letter) {
            if (c == '/' || c == '.' || c == '-')
                separator = static_cast<char>(c);
            else if (c == ' ' || c == ',')
                separator = separator ? separator : ' ';
            else
                return std::nullopt;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size()) {
            const unsigned char d = static_cast<unsigned char>(text[end]);
            const bool isDigit = d >= '0' && d <= '9';
            const bool isLetter = (d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z') || d >= 0x80;
            if (digit ? !isDigit : !isLetter)
                break;
            ++end;
        }
        if (!pieces.empty())
            separators.push_back(separator ? separator : ' ');
        else if (separator)
            return std::nullopt;
        pieces.push_back(text.substr(i, end - i));
        separator = 0;
        i = end;
    }
    if (pieces.size() < 2 || pieces.size() > 3)
        return std::nullopt;
    // A trailing separator may only close a year-less day and month: "15.01.".
    if (separator && !(pieces.size() == 2 && separator == separators[0]))
        return std::nullopt;
    const bool letters0 = !hasDigit(pieces[0]);
    const bool letters1 = !hasDigit(pieces[1]);
    PrintedDate date;
    if (!letters0 && !letters1) {
        if (pieces[0].size() == 4) {
            const auto year = number(pieces[0], 4, 4);
            const auto month = number(pieces[1], 1, 2);
            const auto day = pieces.size() == 3 ? number(pieces[2], 1, 2) : std::nullopt;
            if (!year || !month || !day || separators[0] != separators[1] || separators[0] == ' ')
                return std::nullopt;
            date = {PrintedDate::Form::iso, *month, *day, *year};
            return date;
        }
        const auto a = number(pieces[0], 1, 2);
        const auto b = number(pieces[1], 1, 2);
        if (!a || !b || separators[0] == ' ')
            return std::nullopt;
        date.first = *a;
        date.second = *b;
        if (pieces.size() == 3) {
            const auto year = number(pieces[2], 2, 4);
            if (!year || pieces[2].size() == 3 || separators[1] != separators[0])
                return std::nullopt;
            date.year = fullYear(*year, pieces[2].size());
        }
        return date;
    }
    date.form = PrintedDate::Form::named;
    std::string_view dayText, monthText;
    if (!letters0 && letters1) {
        dayText = pieces[0];
        monthText = pieces[1];
    } else if (letters0 && !letters1) {
        monthText = pieces[0];
        dayText = pieces[1];
    } else {
        return std::nullopt;
    }
    const auto day = number(dayText, 1, 2);
    const int month = monthNamed(PDFTableWords::fold(monthText));
    if (!day || !month)
        return std::nullopt;
    date.first = month;
    date.second = *day;
    if (pieces.size() == 3) {
        const auto year = number(pieces[2], 2, 4);
        if (!year || pieces[2].size() == 3)
            return std::nullopt;
        date.year = fullYear(*year, pieces[2].size());
    }
    return date;
}

struct Day {
    int year, month, day;
    auto operator<=>(const Day &) const = default;
};

// The day a printed date names once the order of day and month is known; a date without a
// year takes it from the end of the statement period, a day later in the year than that end
// belonging to the year before.
std::optional<Day> dayOf(const PrintedDate &printed, DateOrder order, std::optional<Day> periodEnd)
{
    int month = printed.first, day = printed.second;
    if (printed.form == PrintedDate::Form::numeric && order == DateOrder::dayFirst)
        std::swap(month, day);
    int year = printed.year;
    if (year == 0) {
        if (!periodEnd)
            return std::nullopt;
        year = periodEnd->year;
        if (std::pair(month, day) > std::pair(periodEnd->month, periodEnd->day))
            --year;
    }
    if (!OstrelValue::isoDate(year, month, day))
        return std::nullopt;
    return Day{year, month, day};
}

std::string isoText(const Day &day)
{
    return *OstrelValue::isoDate(day.year, day.month, day.day);
}

// The date that begins a line, from up to five words ("23 / 06 / 2025"), and how many words
// it takes.
std::optional<std::pair<PrintedDate, size_t>> dateAtStart(const Line &line, size_t from = 0)
{
    const size_t most = std::min<size_t>(5, line.tokens.size() - std::min(from, line.tokens.size()));
    for (size_t count = most; count > 0; --count) {
        if (count > 1 && !closeTogether(line.tokens[from + count - 2], line.tokens[from + count - 1]) &&
            line.tokens[from + count - 1].left - line.tokens[from + count - 2].right >
                1.5f * heightOf(line.tokens[from + count - 1]))
            continue;
        if (auto date = readDate(joined(line, from, from + count)))
            return std::pair(*date, count);
    }
    return std::nullopt;
}

// ---- Header --------------------------------------------------------------------------------

// The columns a header line names, or nothing when the line is not a table header: it must
// name a date column and a money column, and its words must be mostly column names.
std::optional<std::vector<Column>> headerOf(const Line &line)
{
    if (line.tokens.size() < 2 || line.tokens.size() > 24)
        return std::nullopt;
    for (const Token &token : line.tokens)
        if (hasDigit(token.text))
            return std::nullopt;
    std::vector<std::string> folded;
    for (const Token &token : line.tokens)
        folded.push_back(PDFTableWords::fold(token.text));
    std::vector<Column> columns;
    size_t named = 0;
    for (size_t start = 0; start < line.tokens.size();) {
        size_t taken = 0;
        for (size_t count = std::min<size_t>(6, line.tokens.size() - start); count > 0 && !taken; --count) {
            bool together = true;
            std::string phrase = folded[start];
            for (size_t i = start + 1; i < start + count; ++i) {
                together = together &&
                           line.tokens[i].left - line.tokens[i - 1].right < 1.2f * heightOf(line.tokens[i]);
                phrase += ' ';
                phrase += folded[i];
            }
            if (!together)
                continue;
            if (const auto kind = PDFTableWords::columnKind(phrase)) {
                float left = line.tokens[start].left, right = line.tokens[start].right;
                for (size_t i = start + 1; i < start + count; ++i) {
                    left = std::min(left, line.tokens[i].left);
                    right = std::max(right, line.tokens[i].right);
                }
                columns.push_back({*kind, left, right, joined(line, start, start + count)});
                taken = count;
            }
        }
        if (taken) {
            named += taken;
            start += taken;
        } else {
            ++start;
        }
    }
    const bool date =
        std::any_of(columns.begin(), columns.end(), [](const Column &c) { return isDateKind(c.kind); });
    const bool money = std::any_of(columns.begin(), columns.end(), [](const Column &c) {
        return c.kind == ColumnKind::amount || c.kind == ColumnKind::debit || c.kind == ColumnKind::credit;
    });
    if (!date || !money || named * 10 < line.tokens.size() * 6)
        return std::nullopt;
    return columns;
}

// A header printed over two lines ("Value" above "Date", "Amount" above "EUR") as one line:
// each word of the lower line follows the upper word it stands under. Nothing when no word
// stands under another.
std::optional<Line> stacked(const Line &upper, const Line &lower)
{
    if (upper.page != lower.page || upper.tokens.empty() || lower.tokens.empty() ||
        lower.top - upper.bottom > heightOf(upper.tokens.front()))
        return std::nullopt;
    struct Keyed {
        float column;
        int level;
        float left;
        Token token;
    };
    std::vector<Keyed> keyed;
    for (const Token &token : upper.tokens)
        keyed.push_back({token.left, 0, token.left, token});
    bool under = false;
    for (const Token &token : lower.tokens) {
        float column = token.left;
        for (const Token &above : upper.tokens)
            if (token.left < above.right && token.right > above.left) {
                column = above.left;
                under = true;
                break;
            }
        keyed.push_back({column, 1, token.left, token});
    }
    if (!under)
        return std::nullopt;
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return std::tie(a.column, a.level, a.left) < std::tie(b.column, b.level, b.left);
    });
    Line line{{}, upper.page, upper.top, lower.bottom};
    for (const Keyed &k : keyed)
        line.tokens.push_back(k.token);
    return line;
}

// The money column an amount printed from `left` to `right` stands in: the one whose right
// edge, or else whose middle, it shares most nearly.
const Column *columnOf(const std::vector<Column> &columns, float left, float right)
{
    const Column *best = nullptr;
    float bestDistance = 0;
    for (const Column &column : columns) {
        if (!isNumericKind(column.kind))
            continue;
        const float distance = std::min(std::abs(right - column.right),
                                        std::abs((left + right) / 2 - (column.left + column.right) / 2));
        if (!best || distance < bestDistance) {
            best = &column;
            bestDistance = distance;
        }
    }
    return best && bestDistance <= 80 ? best : nullptr;
}

// ---- Lines that are not rows ---------------------------------------------------------------

bool startsWithWords(std::string_view folded, std::string_view phrase)
{
    return folded.starts_with(phrase) && (folded.size() == phrase.size() || folded[phrase.size()] == ' ');
}

bool namesACard(std::string_view folded)
{
    static constexpr std::string_view phrases[] = {
        "card statement",         "credit card statement", "minimum payment", "minimum amount due",
        "payment due date",       "minimum payment due",   "card number",     "card no",
        "kreditkartenabrechnung", "kartennummer",          "releve de carte", "credit limit",
    };
    for (std::string_view phrase : phrases) {
        const size_t at = folded.find(phrase);
        if (at != std::string_view::npos && (at == 0 || folded[at - 1] == ' ') &&
            (at + phrase.size() == folded.size() || folded[at + phrase.size()] == ' '))
            return true;
    }
    return false;
}

// The account number a line announces ("Account number: 12-3456-7", "IBAN DE89 3704 ..."),
// or nothing.
std::optional<std::string> accountOf(const Line &line, std::string_view folded)
{
    static constexpr std::string_view labels[] = {
        "account number", "account no",       "account",          "acct no", "kontonummer", "konto",
        "iban",           "numero de compte", "n de compte",      "compte",  "card number", "card no",
        "rekeningnummer", "rekening",         "numero de cuenta", "cuenta",  "conto",       "kartennummer",
    };
    if (std::none_of(std::begin(labels), std::end(labels),
                     [&](std::string_view label) { return startsWithWords(folded, label); }))
        return std::nullopt;
    auto accountLike = [](std::string_view text) {
        return !text.empty() && hasDigit(text) && std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                   c == '*' || c == 'X';
        });
    };
    for (size_t i = 0; i < line.tokens.size(); ++i) {
        std::string_view text = line.tokens[i].text;
        while (!text.empty() && (text.back() == ',' || text.back() == ';'))
            text.remove_suffix(1);
        if (const size_t colon = text.rfind(':'); colon != std::string_view::npos)
            text = text.substr(colon + 1);
        if (!accountLike(text) || text.size() < 3)
            continue;
        std::string account(text);
        // An IBAN printed in groups of four.
        for (size_t j = i + 1;
             j < line.tokens.size() && line.tokens[j].text.size() <= 4 && accountLike(line.tokens[j].text) &&
             closeTogether(line.tokens[j - 1], line.tokens[j]);
             ++j)
            account += " " + std::string(line.tokens[j].text);
        return account;
    }
    return std::nullopt;
}

std::string digitsOf(std::string_view text)
{
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

// Two printings of one account: equal digits, or a masked one ending like the other.
bool sameAccount(std::string_view a, std::string_view b)
{
    const std::string x = digitsOf(a), y = digitsOf(b);
    if (x.size() < 4 || y.size() < 4)
        return x == y;
    return x.ends_with(y) || y.ends_with(x) ||
           (x.size() >= 4 && y.ends_with(x.substr(x.size() - 4)) &&
            (a.find('*') != std::string_view::npos || b.find('*') != std::string_view::npos ||
             a.find('X') != std::string_view::npos || b.find('X') != std::string_view::npos));
}

// ---- Reading -------------------------------------------------------------------------------

struct Piece {
    ColumnKind kind;  // amount, debit, credit or balance
    Amount amount;
};

struct RawRow {
    size_t statement;
    size_t page;
    std::optional<PrintedDate> date;  // nothing: the date of the row above
    std::string description;
    std::string reference;
    std::vector<Piece> pieces;
    int section = 0;
    float bottom = 0;
    std::string unreadDate;  // a date column's text that is no date
};

struct RawBalance {
    Amount amount;
    bool debitLabel = false;  // "Solde débiteur": the balance is owed
};

struct RawStatement {
    std::string account;
    std::optional<RawBalance> opening, closing;
    bool hasRows = false;
    // Balances read from a summary grid (label above or beside the figure), kept apart so that
    // a grid figure that differs from another printing of the same balance is not trusted.
    std::optional<int64_t> gridOpening, gridClosing;
    bool gridOpeningDiffers = false, gridClosingDiffers = false;
};

class Reader {
public:
    Reader(const std::vector<PageWords> &pages, DateOrder order, bool invert) : order(order), invert(invert)
    {
        for (size_t p = 0; p < pages.size(); ++p)
            for (Line &line : linesOf(pages[p], p))
                lines.push_back(std::move(line));
        statements.push_back({});
    }

    Reading read()
    {
        // A header printed over two lines is read as one.
        std::vector<Line> joinedLines;
        joinedLines.reserve(lines.size());
        bool isHeader = !lines.empty() && headerOf(lines[0]);
        for (size_t i = 0; i < lines.size(); ++i) {
            const bool nextIsHeader = i + 1 < lines.size() && headerOf(lines[i + 1]);
            if (i + 1 < lines.size() && !isHeader && !nextIsHeader)
                if (auto line = stacked(lines[i], lines[i + 1]); line && headerOf(*line)) {
                    joinedLines.push_back(std::move(*line));
                    ++i;
                    isHeader = i + 1 < lines.size() && headerOf(lines[i + 1]);
                    continue;
                }
            joinedLines.push_back(std::move(lines[i]));
            isHeader = nextIsHeader;
        }
        lines = std::move(joinedLines);
        // A statement with a table header anywhere is read from its tables only, so that a
        // summary above the table never passes for rows.
        headerless = std::none_of(lines.begin(), lines.end(),
                                  [](const Line &line) { return headerOf(line).has_value(); });
        for (const Line &line : lines)
            readLine(line);
        return finish();
    }

private:
    void readLine(const Line &line)
    {
        std::string folded;
        for (const Token &token : line.tokens) {
            const std::string word = PDFTableWords::fold(token.text);
            if (word.empty())
                continue;
            if (!folded.empty())
                folded += ' ';
            folded += word;
        }
        // A table goes on over the page break until a total ends it or a header starts it anew.
        const bool newPage = line.page != page;
        page = line.page;
        card = card || namesACard(folded);

        if (auto header = headerOf(line)) {
            columns = std::move(*header);
            if (labels.empty())
                for (const Column &column : columns)
                    labels.push_back(column.label);
            headerPages.insert(line.page);
            // "Betrag (EUR)", "Amount (in Rs.)": the money columns' currency.
            for (const Column &column : columns)
                if (isNumericKind(column.kind))
                    for (const Token &token : line.tokens)
                        if (token.left >= column.left && token.right <= column.right)
                            if (const std::string_view code = currencyOfWord(token.text); !code.empty())
                                currencies.insert(std::string(code));
            // A section heading signs the rows under it up to the next table.
            if (rowsInSection)
                section = 0;
            rowsInSection = false;
            inTable = true;
            open = false;
            headerless = false;
            lastBottom = line.bottom;
            return;
        }

        const std::vector<Cell> cells = cellsOf(line);
        const PDFTableWords::BalanceLabel label = PDFTableWords::balanceLabel(folded);
        if (label != PDFTableWords::BalanceLabel::none) {
            balanceLine(line, cells, folded, label);
            open = false;
            // The closing balance below the rows ends the table, so that a summary printed under
            // it never passes for rows; a balance brought forward opens it again.
            if (!headerless && label == PDFTableWords::BalanceLabel::closing && statements[current].hasRows)
                inTable = false;
            else if (!columns.empty() && label == PDFTableWords::BalanceLabel::opening)
                inTable = true;
            return;
        }
        gridBalances(static_cast<size_t>(&line - lines.data()), cells);
        // A total carries its figure; "Übertrag auf Sparcard" in a description does not.
        if (PDFTableWords::isTotalLine(folded) && hasDigit(folded)) {
            if (!headerless)
                inTable = false;
            open = false;
            return;
        }
        if (const int sign = PDFTableWords::sectionSign(folded)) {
            section = sign;
            rowsInSection = false;
            open = false;
            return;
        }
        const bool rowContext = inTable || headerless;
        const auto date = rowContext ? rowDate(line) : std::nullopt;
        if (!date) {
            if (!open)
                noteOutsideRows(line, folded);
            if (!rowContext)
                return;
        }

        std::vector<Piece> pieces;
        size_t descriptionEnd = line.tokens.size();
        amountsOf(line, cells, pieces, descriptionEnd);
        const size_t descriptionStart = date ? date->second : 0;

        if (date) {
            startRow(line, date->first, pieces);
            addText(line, descriptionStart, descriptionEnd);
            return;
        }
        if (!pieces.empty()) {
            if (rows.empty() || rows.back().statement != current)
                return;
            // An amount on the line below a dated line without one completes that row.
            if (rows.back().pieces.empty()) {
                rows.back().pieces = std::move(pieces);
                addText(line, descriptionStart, descriptionEnd);
                lastBottom = line.bottom;
                return;
            }
            // Otherwise a row with the date above needs words of its own: a line of figures
            // alone belongs to a summary below the table.
            const std::string text = joined(line, descriptionStart, descriptionEnd);
            const bool inDescription = columns.empty() || line.tokens.front().left >= descriptionLeft() - 4;
            // A figure in the date column that is no date ("07107"): the row is kept with the
            // date above, and the user is told.
            if (!inDescription && descriptionEnd > 1 && line.tokens.front().text.size() <= 8 &&
                hasDigit(line.tokens.front().text) && !readAmount(line.tokens.front().text)) {
                startRow(line, std::nullopt, pieces);
                rows.back().unreadDate = line.tokens.front().text;
                addText(line, 1, descriptionEnd);
                return;
            }
            if (!inDescription || std::none_of(text.begin(), text.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           static_cast<unsigned char>(c) >= 0x80;
                })) {
                open = false;
                return;
            }
            startRow(line, std::nullopt, pieces);
            addText(line, descriptionStart, descriptionEnd);
            return;
        }
        // A line with neither date nor amount continues the description above it, as long as
        // it follows closely and stands in the description's place rather than the margin.
        if (open && (newPage || line.top - lastBottom < 1.6f * std::max(1.0f, line.bottom - line.top)) &&
            (columns.empty() || line.tokens.front().left >= descriptionLeft() - 4)) {
            addText(line, 0, line.tokens.size());
            lastBottom = line.bottom;
        } else {
            open = false;
        }
    }

    float descriptionLeft() const
    {
        for (const Column &column : columns)
            if (column.kind == ColumnKind::description || column.kind == ColumnKind::payee ||
                column.kind == ColumnKind::purpose || column.kind == ColumnKind::postingType)
                return column.left;
        for (const Column &column : columns)
            if (!isDateKind(column.kind))
                return column.left;
        return 0;
    }

    // The date a row begins with, where the table's date column stands.
    std::optional<std::pair<PrintedDate, size_t>> rowDate(const Line &line) const
    {
        if (line.tokens.empty())
            return std::nullopt;
        if (!columns.empty()) {
            float dateRight = 0;
            bool found = false;
            for (const Column &column : columns)
                if (isDateKind(column.kind)) {
                    dateRight = column.right;
                    found = true;
                    break;
                }
            const float limit = found ? std::max(dateRight, columns.front().right) + 30 : 1e9f;
            if (line.tokens.front().left > limit)
                return std::nullopt;
        }
        auto date = dateAtStart(line);
        if (!date)
            return std::nullopt;
        // A second date column (value date) is no part of the description.
        if (auto second = dateAtStart(line, date->second))
            date->second += second->second;
        return date;
    }

    void amountsOf(const Line &line, const std::vector<Cell> &cells, std::vector<Piece> &pieces,
                   size_t &descriptionEnd)
    {
        // Amounts stand at the end of the line, in the money columns.
        for (size_t c = cells.size(); c-- > 0;) {
            const Cell &cell = cells[c];
            std::optional<Amount> amount = readAmount(cell.text);
            size_t first = cell.first;
            // A figure printed close after the description ("Coffee 4.50") or its mark.
            for (size_t take = 1; !amount && take <= 2 && take < cell.end - cell.first; ++take) {
                amount = readAmount(joined(line, cell.end - take, cell.end));
                first = cell.end - take;
            }
            const Column *column =
                columns.empty() ? nullptr : columnOf(columns, line.tokens[first].left, cell.right);
            if (!amount) {
                // A figure in a money column that is not money ("90,350 CR") stands apart.
                if (column && hasDigit(cell.text))
                    continue;
                break;
            }
            if (const std::string_view symbol = currencyOfSymbol(cell.text); !symbol.empty())
                currencies.insert(std::string(symbol));
            ColumnKind kind = ColumnKind::amount;
            if (!columns.empty()) {
                if (!column)
                    break;
                kind = column->kind;
            }
            pieces.insert(pieces.begin(), {kind, *amount});
            descriptionEnd = first;
            if (first != cell.first)
                break;
        }
        if (columns.empty()) {
            // Without a header, the last of two figures is the running balance.
            if (pieces.size() >= 2) {
                pieces.erase(pieces.begin(), pieces.end() - 2);
                pieces.back().kind = ColumnKind::balance;
            }
        }
    }

    void startRow(const Line &line, std::optional<PrintedDate> date, std::vector<Piece> &pieces)
    {
        rows.push_back({current, line.page, date, {}, {}, std::move(pieces), section, line.bottom});
        rowsInSection = rowsInSection || section != 0;
        statements[current].hasRows = true;
        open = true;
        lastBottom = line.bottom;
        rowPages.insert(line.page);
    }

    void addText(const Line &line, size_t first, size_t end)
    {
        std::string text;
        std::string reference;
        for (size_t i = first; i < end; ++i) {
            const Token &token = line.tokens[i];
            bool inReference = false;
            for (size_t c = 0; c < columns.size(); ++c) {
                if (columns[c].kind != ColumnKind::reference)
                    continue;
                const float right = c + 1 < columns.size() ? columns[c + 1].left : columns[c].right + 40;
                const float middle = (token.left + token.right) / 2;
                inReference = middle >= columns[c].left - 4 && middle < right;
            }
            std::string &into = inReference ? reference : text;
            if (!into.empty())
                into += ' ';
            into += token.text;
        }
        RawRow &row = rows.back();
        if (!text.empty()) {
            if (!row.description.empty())
                row.description += ' ';
            row.description += text;
        }
        if (!reference.empty() && row.reference.empty())
            row.reference = reference;
    }

    void balanceLine(const Line &line, const std::vector<Cell> &cells, std::string_view folded,
                     PDFTableWords::BalanceLabel label)
    {
        (void)cells;
        // The last figure on the line, with the mark that may follow it ("1.231,76 H EUR").
        std::optional<Amount> amount;
        for (size_t i = line.tokens.size(); i-- > 0 && !amount;) {
            if (!hasDigit(line.tokens[i].text))
                continue;
            // The figure's groups printed as words of their own ("1 419,90") and a sign printed
            // apart ("+ 2.853,12").
            size_t start = i;
            while (start > 0 && i - start < 4 && closeTogether(line.tokens[start - 1], line.tokens[start]) &&
                   std::all_of(line.tokens[start - 1].text.begin(), line.tokens[start - 1].text.end(),
                               [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; }))
                --start;
            for (size_t from = start; from <= i && !amount; ++from)
                for (size_t end = std::min(line.tokens.size(), i + 2); end > i && !amount; --end)
                    amount = readAmount(joined(line, from, end));
        }
        if (!amount)
            return;
        for (const Token &token : line.tokens)
            if (const std::string_view code = currencyOfWord(token.text); !code.empty())
                currencies.insert(std::string(code));
        RawStatement &statement = statements[current];
        const RawBalance balance{*amount, folded.find("debiteur") != std::string_view::npos};
        using enum PDFTableWords::BalanceLabel;
        if (label == opening || (label == either && !statement.hasRows)) {
            if (!statement.opening)
                statement.opening = balance;
        } else {
            statement.closing = balance;
        }
    }

    // The figure in `tokens` of a line, with the currency printed before or after it ("EUR
    // + 2.853,82", "-683,68 Euro"); nothing unless the tokens hold that figure and nothing else.
    std::optional<std::pair<Amount, std::string_view>> figureIn(const Line &line, size_t first,
                                                                size_t end) const
    {
        std::string_view currency;
        auto takeCurrency = [&](size_t index) {
            const std::string_view code = currencyOfWord(line.tokens[index].text);
            if (code.empty() || (!currency.empty() && code != currency))
                return false;
            currency = code;
            return true;
        };
        while (first < end && takeCurrency(first))
            ++first;
        while (end > first && takeCurrency(end - 1))
            --end;
        if (first == end || end - first > 5)
            return std::nullopt;
        const std::string text = joined(line, first, end);
        const std::optional<Amount> amount = readAmount(text);
        if (!amount)
            return std::nullopt;
        if (const std::string_view symbol = currencyOfSymbol(text); !symbol.empty()) {
            if (!currency.empty() && symbol != currency)
                return std::nullopt;
            currency = symbol;
        }
        return std::pair(*amount, currency);
    }

    void noteGridBalance(PDFTableWords::BalanceLabel label, const std::pair<Amount, std::string_view> &figure)
    {
        RawStatement &statement = statements[current];
        const std::optional<int64_t> value = balanceValue(figure.first, false);
        const bool opening = label == PDFTableWords::BalanceLabel::opening;
        std::optional<int64_t> &into = opening ? statement.gridOpening : statement.gridClosing;
        bool &differs = opening ? statement.gridOpeningDiffers : statement.gridClosingDiffers;
        if (into && into != value)
            differs = true;
        into = value;
        if (!figure.second.empty())
            currencies.insert(std::string(figure.second));
    }

    // Balances printed in a grid rather than on a line of their own: a cell that is only a
    // balance's label ("Alter Saldo", "Opening" above "Balance") with its figure in the cell
    // beside it or in the cell below it. A figure is taken only where nothing but it (and its
    // currency) stands in that place, and never from a line that begins with a date.
    void gridBalances(size_t index, const std::vector<Cell> &cells)
    {
        const Line &line = lines[index];
        if (cells.size() > 16 || dateAtStart(line))
            return;
        for (size_t c = 0; c < cells.size(); ++c) {
            const Cell &cell = cells[c];
            if (hasDigit(cell.text) || cell.text.size() > 40)
                continue;
            const std::string folded = PDFTableWords::fold(cell.text);
            PDFTableWords::BalanceLabel label = PDFTableWords::cellBalanceLabel(folded);
            float bottom = line.bottom;
            float right = c + 1 < cells.size() ? cells[c + 1].left : 1e9f;
            size_t below = index + 1;
            const float height = std::max(1.0f, line.bottom - line.top);
            if (label == PDFTableWords::BalanceLabel::none) {
                // A label printed over two lines: "Opening" above "Balance".
                if (index + 1 >= lines.size() || lines[index + 1].page != line.page ||
                    lines[index + 1].top - line.bottom > height)
                    continue;
                const Line &next = lines[index + 1];
                const std::vector<Cell> nextCells = cellsOf(next);
                for (size_t u = 0; u < nextCells.size() && label == PDFTableWords::BalanceLabel::none; ++u) {
                    const Cell &under = nextCells[u];
                    if (under.left >= cell.right || under.right <= cell.left || hasDigit(under.text))
                        continue;
                    label = PDFTableWords::cellBalanceLabel(folded + ' ' + PDFTableWords::fold(under.text));
                    if (label == PDFTableWords::BalanceLabel::none)
                        continue;
                    bottom = next.bottom;
                    below = index + 2;
                    if (u + 1 < nextCells.size())
                        right = std::min(right, nextCells[u + 1].left);
                }
                if (label == PDFTableWords::BalanceLabel::none)
                    continue;
            } else if (c + 1 < cells.size()) {
                // The figure beside the label, perhaps after its currency in a cell of its own.
                size_t end = cells[c + 1].end;
                if (c + 2 < cells.size() && !currencyOfWord(cells[c + 1].text).empty())
                    end = cells[c + 2].end;
                if (auto figure = figureIn(line, cells[c + 1].first, end)) {
                    noteGridBalance(label, *figure);
                    continue;
                }
            }
            // The figure below the label: on the first line beneath it that prints anything
            // between the label's left edge and the next label.
            const float left = cell.left - height;
            for (size_t j = below; j < lines.size() && j < below + 4; ++j) {
                const Line &under = lines[j];
                if (under.page != line.page || under.top - bottom > 3 * height)
                    break;
                size_t first = under.tokens.size(), end = 0;
                bool outside = false;
                for (size_t t = 0; t < under.tokens.size(); ++t) {
                    const Token &token = under.tokens[t];
                    if (token.right <= left || token.left >= right)
                        continue;
                    outside = outside || token.left < left || token.right > right;
                    first = std::min(first, t);
                    end = t + 1;
                }
                if (first >= end)
                    continue;
                if (!outside && !dateAtStart(under))
                    if (auto figure = figureIn(under, first, end))
                        noteGridBalance(label, *figure);
                break;
            }
        }
    }

    // Lines outside the rows say which account follows and when the statement period ends.
    void noteOutsideRows(const Line &line, std::string_view folded)
    {
        if (auto account = accountOf(line, folded)) {
            RawStatement &statement = statements[current];
            if (statement.account.empty() || sameAccount(statement.account, *account)) {
                if (statement.account.empty())
                    statement.account = *account;
            } else if (statement.hasRows || statement.opening) {
                statements.push_back({.account = *account});
                current = statements.size() - 1;
                section = 0;
            } else {
                statement.account = *account;
            }
        }
        for (size_t i = 0; i < line.tokens.size(); ++i) {
            if (!hasDigit(line.tokens[i].text))
                continue;
            if (auto date = dateAtStart(line, i); date && date->first.year != 0)
                periodDates.push_back(date->first);
        }
    }

    // The sign of an amount in a signed amount column, or without a header.
    int64_t signedAmount(const Piece &piece, int rowSection) const
    {
        const Amount &amount = piece.amount;
        const int64_t size = amount.cents < 0 ? -amount.cents : amount.cents;
        switch (piece.kind) {
        case ColumnKind::debit:
            return -size;
        case ColumnKind::credit:
            return size;
        default:
            break;
        }
        if (amount.mark)
            return amount.mark * size;
        if (rowSection && amount.cents >= 0)
            return rowSection * size;
        // A card statement prints purchases as plain figures and payments with a minus.
        return card ? -amount.cents : amount.cents;
    }

    std::optional<int64_t> balanceValue(const Amount &amount, bool debitLabel) const
    {
        const int64_t size = amount.cents < 0 ? -amount.cents : amount.cents;
        if (amount.mark)
            return amount.mark * size;
        if (debitLabel)
            return -size;
        return card ? -amount.cents : amount.cents;
    }

    Reading finish()
    {
        // The order of day and month, proven by a number above twelve.
        bool dayFirst = false, monthFirst = false;
        for (const RawRow &row : rows) {
            if (!row.date || row.date->form != PrintedDate::Form::numeric)
                continue;
            dayFirst = dayFirst || row.date->first > 12;
            monthFirst = monthFirst || row.date->second > 12;
        }
        DateOrder proven = order;
        if (dayFirst != monthFirst)
            proven = dayFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
        std::optional<Day> periodEnd;
        for (const PrintedDate &date : periodDates)
            if (auto day = dayOf(date, proven, std::nullopt); day && (!periodEnd || *day > *periodEnd))
                periodEnd = day;

        Reading reading;
        std::vector<Statement> result(statements.size());
        std::vector<std::vector<std::optional<int64_t>>> balances(statements.size());
        std::vector<bool> hasBalanceColumn(statements.size(), false);
        std::vector<std::string> lineWarnings;
        std::optional<std::string> previousDate;
        size_t previousStatement = SIZE_MAX;
        std::set<size_t> pagesWithRows;
        for (const RawRow &row : rows)
            if (!row.pieces.empty())
                pagesWithRows.insert(row.page);
        for (const RawRow &row : rows) {
            if (row.statement != previousStatement)
                previousDate.reset();
            previousStatement = row.statement;
            std::optional<std::string> date;
            if (row.date) {
                if (auto day = dayOf(*row.date, proven, periodEnd))
                    date = isoText(*day);
            } else {
                date = previousDate;
            }
            if (!date) {
                if (row.date)
                    lineWarnings.push_back("PDF page " + std::to_string(row.page + 1) +
                                           ": the date of the row " +
                                           OstrelText::quotedForMessage(row.description, 40) +
                                           " cannot be read, so it was left out.");
                continue;
            }
            previousDate = date;
            std::optional<int64_t> cents;
            std::optional<int64_t> balance;
            for (const Piece &piece : row.pieces) {
                if (piece.kind == ColumnKind::balance) {
                    balance = balanceValue(piece.amount, false);
                    continue;
                }
                cents = cents.value_or(0) + signedAmount(piece, row.section);
            }
            Statement &statement = result[row.statement];
            if (!cents) {
                // A dated line with only a balance opens the running balance.
                if (balance && statement.rows.empty() && !statement.opening &&
                    !statements[row.statement].opening)
                    statement.opening = balance;
                else if (!balance && rowPages.count(row.page) && pagesWithRows.count(row.page))
                    lineWarnings.push_back("PDF page " + std::to_string(row.page + 1) + ": the row dated " +
                                           *date + " has no amount, so it was left out.");
                continue;
            }
            if (!row.unreadDate.empty())
                lineWarnings.push_back("PDF page " + std::to_string(row.page + 1) + ": the date " +
                                       OstrelText::quotedForMessage(row.unreadDate, 20) +
                                       " cannot be read, so the row dated " + *date +
                                       " takes the date of the row above.");
            statement.rows.emplace_back(*date, row.description, invert ? -*cents : *cents, row.reference);
            balances[row.statement].push_back(balance);
            hasBalanceColumn[row.statement] = hasBalanceColumn[row.statement] || balance.has_value();
        }

        std::string recognised;
        const size_t pageCount = headerPages.empty() ? rowPages.size() : headerPages.size();
        const std::string pagesText = std::to_string(pageCount) + (pageCount == 1 ? " page" : " pages");
        if (!labels.empty()) {
            recognised = "Read leniently: columns ";
            for (size_t i = 0; i < labels.size(); ++i)
                recognised += (i ? ", " : "") + labels[i];
            recognised += " on " + pagesText + ".";
        } else {
            recognised = "Read leniently: rows read line by line by their positions on " + pagesText + ".";
        }
        if (card)
            recognised +=
                " A card statement: purchases and fees are money out, payments and refunds money in.";

        for (size_t s = 0; s < statements.size(); ++s) {
            Statement &statement = result[s];
            if (statement.rows.empty())
                continue;
            statement.account = statements[s].account;
            statement.currency = "";
            if (statements[s].opening)
                statement.opening =
                    balanceValue(statements[s].opening->amount, statements[s].opening->debitLabel);
            if (statements[s].closing)
                statement.closing =
                    balanceValue(statements[s].closing->amount, statements[s].closing->debitLabel);
            // A grid's figure stands where no line prints the balance; where both print it they
            // must agree, or neither is trusted.
            auto merge = [](std::optional<int64_t> &balance, std::optional<int64_t> grid, bool differs) {
                if (differs || (grid && balance && *grid != *balance))
                    balance.reset();
                else if (grid)
                    balance = grid;
            };
            merge(statement.opening, statements[s].gridOpening, statements[s].gridOpeningDiffers);
            merge(statement.closing, statements[s].gridClosing, statements[s].gridClosingDiffers);
            if (currencies.size() == 1)
                statement.currency = *currencies.begin();
            statement.warnings.push_back(recognised);
            if (dayFirst && monthFirst)
                statement.warnings.push_back("PDF dates mix day-first and month-first forms.");
            statement.warnings.insert(statement.warnings.end(), lineWarnings.begin(), lineWarnings.end());
            reading.statements.push_back(std::move(statement));
            reading.rowBalances.push_back(hasBalanceColumn[s] ? std::move(balances[s])
                                                              : std::vector<std::optional<int64_t>>{});
        }
        if (reading.statements.empty())
            throwInvalid("No readable date, description and amount rows were found in this PDF.");
        reading.recognised = recognised;
        return reading;
    }

    DateOrder order;
    bool invert;
    std::vector<Line> lines;

    std::vector<Column> columns;
    std::vector<std::string> labels;
    std::set<size_t> headerPages, rowPages;
    bool headerless = true;  // until a header is found, lines are read as the text reading does
    bool inTable = false;
    bool open = false;  // the last row may still take continuation lines
    float lastBottom = 0;
    size_t page = SIZE_MAX;
    int section = 0;
    bool rowsInSection = false;
    bool card = false;

    std::vector<RawStatement> statements;
    size_t current = 0;
    std::vector<RawRow> rows;
    std::vector<PrintedDate> periodDates;
    // The currencies the statement prints beside its balances and in its money columns' heads.
    std::set<std::string> currencies;
};

}  // namespace

Reading read(const std::vector<PageWords> &pages, DateOrder dateOrder, bool invert)
{
    return Reader(pages, dateOrder, invert).read();
}

}  // namespace PDFLayout
