#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A guarded streaming read of camt XML. The document goes through libxml2's SAX parser with
// no network, no DTD, no entity other than the five predefined ones and a nesting limit; of
// each statement, report or notification only the account, balance and entry elements are
// kept, one at a time, as a small tree of the elements that the statement reader looks at.
namespace CamtXml {

struct Node {
    std::string_view name;  // local name, without any namespace prefix
    std::string text;       // character data of an element without child elements
    std::string currency;   // the Ccy attribute, when the element has one
    int line = 0;
    int column = 0;  // libxml2's column of the element's end of start tag
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
};

// One account, balance or entry element with its kept descendants; valid only during the call
// that receives it.
struct Part {
    const Node &root() const { return nodes[0]; }
    // The first child named `name`, or null.
    const Node *child(const Node &node, std::string_view name) const;
    // The element at the end of `path` below `node`, following the first match at each step.
    const Node *find(const Node &node, std::initializer_list<std::string_view> path) const;
    // Every child named `name`, in document order.
    std::vector<const Node *> children(const Node &node, std::string_view name) const;
    // The trimmed text of the element at `path` below `node`; empty when it is missing.
    std::string_view text(const Node &node, std::initializer_list<std::string_view> path) const;

    // Filled by the reader; nodes past `used` are kept only for reuse.
    std::vector<Node> nodes;
    size_t used = 0;
};

// What the reader is told, in document order.
class Handler {
public:
    virtual ~Handler() = default;
    // A Stmt, Rpt or Ntfctn element of a bank-to-customer message begins at `line`.
    virtual void statementBegins(int line) = 0;
    // An Acct, Bal or Ntry element of the open statement is complete.
    virtual void statementPart(const Part &part) = 0;
    virtual void statementEnds() = 0;
};

// Reads `text` as UTF-8 whatever its declaration says and calls `handler` as it goes.
// Throws OstrelError for XML that is not well-formed, declares entities or an external DTD,
// nests too deeply or holds an entry too large to keep; whatever `handler` throws passes
// through.
void read(std::string_view text, Handler &handler);

// The XML white space (space, tab, CR, LF) trimmed from both ends.
std::string_view trimmed(std::string_view text);

}  // namespace CamtXml
