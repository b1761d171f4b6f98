#pragma once

#include <string>

namespace engine {

class Node;

// One line per node, children indented by two spaces in stored order:
//   name [kind] pos=(x,y) size=(w,h) visible=1 z=0 text="..."
// The text field appears for nodes that show text. Tests compare trees
// with it and the headless program prints it in its trace.
std::string dumpNodeTree(const Node* root);
// The kind word used in the dump ("panel", "button", "sprite", ...).
std::string nodeKind(const Node* node);
// The text a node shows, and whether it shows one.
bool nodeText(const Node* node, std::string& out);

}  // namespace engine
