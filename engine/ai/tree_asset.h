// BehaviourTreeAsset: one behaviour tree as data — its declared variables with their starting
// values and its nodes, flattened in depth-first order. Parsed from JSON and checked once at
// load (node kinds, child counts, known action and condition names, so register the leaves
// first); immutable and shared by every BehaviourTree that runs it, kept by name in a registry
// for the whole run. The document shape is written out at the top of tree_asset.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ai/blackboard.h"

namespace engine {

enum class TreeNodeKind { Sequence, Selector, Parallel, Inverter, Repeat, Wait, Condition, Action };

struct TreeNode {
  TreeNodeKind kind = TreeNodeKind::Sequence;
  std::string label;           // the node's "name", for logs; the leaf's task name otherwise
  std::string task;            // Condition/Action: the registered name
  nlohmann::json params;       // Condition/Action: handed to the leaf; Wait: {"seconds": ...}
  std::vector<int> children;   // node indices
  bool reactive = false;       // Sequence/Selector: re-check earlier children every tick
  bool succeedOnOne = false;   // Parallel: succeed when one child succeeds (else when all do)
  int count = -1;              // Repeat: runs of the child; -1 forever
  bool stopOnFailure = false;  // Repeat: a failing child ends the repeat with Failure
};

class BehaviourTreeAsset {
 public:
  using Ptr = std::shared_ptr<const BehaviourTreeAsset>;

  struct LoadResult {
    Ptr tree;
    std::string error;  // empty on success; names the place of the fault
    explicit operator bool() const { return tree != nullptr; }
  };

  static LoadResult Parse(const nlohmann::json& doc, std::string name);
  // Parses and keeps the tree under `name`; a bad document logs an error and keeps nothing.
  static LoadResult Register(std::string name, std::string_view jsonText);
  static LoadResult Register(std::string name, const nlohmann::json& doc);
  static Ptr Find(std::string_view name);
  static void Clear();  // tests

  const std::string& name() const { return name_; }
  const std::vector<TreeNode>& nodes() const { return nodes_; }  // node 0 is the root
  // The declared variables with their starting values.
  const std::vector<std::pair<std::string, BlackboardValue>>& variables() const { return variables_; }

 private:
  friend class TreeParser;
  std::string name_;
  std::vector<TreeNode> nodes_;
  std::vector<std::pair<std::string, BlackboardValue>> variables_;
};

}  // namespace engine
