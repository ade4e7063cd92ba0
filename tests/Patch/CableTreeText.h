#pragma once
// Cable trees written as text, for tests: "1(2 3(4)) 5" is two nets, the
// first with base 1, children 2 and 3, and 4 below 3. A number stands for
// input 0 of that module, "o" after it for output 0 ("1o(2)"), "#n" after
// that for connector n ("1o#1"), and "/c" last for the node's colour
// ("2/6"). Nodes without a colour get
// kCableColorAudio.

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "portable/Patch/CableTree.h"

namespace cabletext {

inline CConnectorSpec Key(unsigned char module, bool output = false,
                          ECableColor color = kCableColorAudio) {
  return CConnectorSpec(module, 0, output, color);
}

namespace detail {
inline void ParseNodes(CTree& tree, CTree::CIterator parent, const std::string& text,
                       std::size_t& pos) {
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size() || text[pos] == ')') return;
    int module = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      module = module * 10 + (text[pos++] - '0');
    }
    bool output = pos < text.size() && text[pos] == 'o';
    if (output) ++pos;
    int number = 0;
    if (pos < text.size() && text[pos] == '#') {
      ++pos;
      while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        number = number * 10 + (text[pos++] - '0');
      }
    }
    int color = kCableColorAudio;
    if (pos < text.size() && text[pos] == '/') {
      ++pos;
      color = text[pos++] - '0';
    }
    CTree::CIterator node = tree.insert(
        parent, CConnectorSpec(static_cast<unsigned char>(module), static_cast<unsigned char>(number),
                               output, static_cast<ECableColor>(color)));
    if (pos < text.size() && text[pos] == '(') {
      ++pos;
      ParseNodes(tree, node, text, pos);
      ++pos;  // ')'
    }
  }
}

inline std::string NodeText(CTree::CIterator node, bool withColor) {
  std::string text = std::to_string(node->fModuleID);
  if (node->fIsOutput) text += "o";
  if (node->fConnectorNo != 0) text += "#" + std::to_string(node->fConnectorNo);
  if (withColor) text += "/" + std::to_string(node->fColor);
  if (node.IsLeaf()) return text;
  text += "(";
  bool first = true;
  for (CTree::CIterator child = node.get_child(); child != node; child.sibling()) {
    if (!first) text += " ";
    first = false;
    text += NodeText(child, withColor);
  }
  return text + ")";
}
}  // namespace detail

inline void Fill(CTree& tree, const std::string& text) {
  std::size_t pos = 0;
  detail::ParseNodes(tree, tree.end(), text, pos);
}

inline std::string Text(CTree& tree, bool withColor = false) {
  std::string text;
  for (CTree::CIterator net = tree.begin(); net != tree.end(); net = tree.next_tree(net)) {
    if (!text.empty()) text += " ";
    text += detail::NodeText(net, withColor);
  }
  return text;
}

// True when every node's parent link matches the list that holds it and
// no connector occurs twice: the tree is a forest.
inline bool IsForest(CTree& tree, std::string* why = nullptr) {
  std::set<unsigned> seen;
  std::size_t count = 0;
  for (CTree::CIterator it = tree.begin(); it != tree.end(); ++it) {
    CTree::CNode* node = it.fCurrentNode;
    if (node->fParent == nullptr || node->fParent->IndexOf(node) >= node->fParent->fChildren.size()) {
      if (why) *why = "bad parent link";
      return false;
    }
    for (CTree::CNode* child : node->fChildren) {
      if (child->fParent != node) {
        if (why) *why = "child with another parent";
        return false;
      }
    }
    unsigned key = (unsigned{it->fModuleID} << 16) | (unsigned{it->fConnectorNo} << 8) |
                   (it->fIsOutput ? 1u : 0u);
    if (!seen.insert(key).second) {
      if (why) *why = "connector twice";
      return false;
    }
    if (++count > 100000) {
      if (why) *why = "walk does not end";
      return false;
    }
  }
  if (count != tree.size()) {
    if (why) *why = "size differs from walk";
    return false;
  }
  return true;
}

// True when `find` gives, for every connector in the tree and for some
// that are not, the node a plain scan from the top finds (for a connector
// twice in the tree, its first node in pre-order). Each connector is asked
// twice: the first searches after an edit scan, later ones use the index.
inline bool FindAgreesWithScan(CTree& tree, std::string* why = nullptr) {
  std::vector<CConnectorSpec> keys;
  for (CTree::CIterator it = tree.begin(); it != tree.end(); ++it) {
    keys.push_back(*it);
    keys.push_back(CConnectorSpec(it->fModuleID, it->fConnectorNo, !it->fIsOutput, kCableColorAudio));
    keys.push_back(CConnectorSpec(it->fModuleID, static_cast<unsigned char>(it->fConnectorNo + 1),
                                  it->fIsOutput, kCableColorAudio));
  }
  for (unsigned char module : {0, 1, 128, 255}) keys.push_back(Key(module));
  for (int pass = 0; pass < 2; ++pass) {
    for (const CConnectorSpec& key : keys) {
      if (tree.find(key) != tree.find_partial(tree.end(), key)) {
        if (why) {
          *why = "find differs from a scan for " + std::to_string(key.fModuleID) + (key.fIsOutput ? "o" : "") +
                 "#" + std::to_string(key.fConnectorNo) + " in pass " + std::to_string(pass);
        }
        return false;
      }
    }
  }
  return true;
}

}  // namespace cabletext
