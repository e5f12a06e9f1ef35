// Tree documents, checked once at load (unknown keys are errors):
//
// {
//   "variables": { "wayPoints": {"type": "objects"},                  // number|bool|vector|object|objects|text
//                  "chaseDistance": {"type": "number", "value": 12} },
//   "root": {"type": "selector", "reactive": true, "name": "brain", "children": [
//     {"type": "sequence", "children": [
//       {"type": "condition", "name": "PlayerWithin", "params": {"distance": {"var": "chaseDistance"}}},
//       {"type": "action", "name": "Chase"} ]},
//     {"type": "parallel", "policy": "one", "children": [ ... ]},          // policy: all (default) | one
//     {"type": "inverter", "child": { ... }},
//     {"type": "repeat", "count": 3, "stopOnFailure": false, "child": { ... }},  // no count: forever
//     {"type": "wait", "seconds": 1.5} ]}                                  // or {"var": name}
// }
//
// Leaves name a registered action or condition in "name"; composites and decorators may carry a
// "name" as a label.
#include "engine/ai/tree_asset.h"

#include <initializer_list>
#include <map>

#include "engine/ai/task.h"
#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

namespace {

// Thrown by Fail to leave the recursive descent from any depth; BehaviourTreeAsset::Parse catches
// it and turns it into a LoadResult, so callers do not see it.
struct ParseError {
  std::string message;
};

std::map<std::string, BehaviourTreeAsset::Ptr, std::less<>>& Registry() {
  static std::map<std::string, BehaviourTreeAsset::Ptr, std::less<>> r;
  return r;
}

const std::map<std::string_view, TreeNodeKind>& Kinds() {
  static const std::map<std::string_view, TreeNodeKind> kinds = {
      {"sequence", TreeNodeKind::Sequence}, {"selector", TreeNodeKind::Selector},
      {"parallel", TreeNodeKind::Parallel}, {"inverter", TreeNodeKind::Inverter},
      {"repeat", TreeNodeKind::Repeat},     {"wait", TreeNodeKind::Wait},
      {"condition", TreeNodeKind::Condition}, {"action", TreeNodeKind::Action}};
  return kinds;
}

}  // namespace

// Fills one asset's variables and nodes by recursive descent, writing its private members as a
// friend. path_ follows the current place in the document so that a failure can name it; the first
// failure ends the parse.
class TreeParser {
 public:
  explicit TreeParser(BehaviourTreeAsset& t) : t_(t) {}

  void Parse(const json& doc) {
    if (!doc.is_object()) Fail("the document is not a JSON object");
    CheckKeys(doc, {"variables", "root"});
    if (doc.contains("variables")) ParseVariables(doc.at("variables"));
    if (!doc.contains("root")) Fail("no \"root\" node");
    path_ = "root";
    ParseNode(doc.at("root"));
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ParseError{path_.empty() ? what : path_ + ": " + what};
  }

  void CheckKeys(const json& j, std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (std::string_view a : allowed) known = known || key == a;
      if (!known) Fail("unknown key \"" + key + "\"");
    }
  }

  void ParseVariables(const json& vars) {
    if (!vars.is_object()) Fail("\"variables\" is not an object");
    for (const auto& [name, decl] : vars.items()) {
      path_ = "variable \"" + name + "\"";
      if (!decl.is_object() || !decl.contains("type") || !decl.at("type").is_string()) Fail("needs a \"type\"");
      CheckKeys(decl, {"type", "value"});
      t_.variables_.emplace_back(name, StartValue(decl.at("type").get<std::string>(), decl));
    }
    // Without this a missing root would be blamed on the last variable.
    path_.clear();
  }

  // Without a "value" each type starts empty: 0, false, the zero vector, an empty text, a null
  // reference or an empty list. A given value must match the declared type, so {"type": "number",
  // "value": true} fails.
  BlackboardValue StartValue(const std::string& type, const json& decl) const {
    const json* v = decl.contains("value") ? &decl.at("value") : nullptr;
    if (type == "number") {
      if (v && !v->is_number()) Fail("the value is not a number");
      return v ? v->get<float>() : 0.0f;
    }
    if (type == "bool") {
      if (v && !v->is_boolean()) Fail("the value is not true or false");
      return v ? v->get<bool>() : false;
    }
    if (type == "vector") {
      if (!v) return Vector3(0.0f);
      if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number())
        Fail("the value is not three numbers");
      return Vector3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    }
    if (type == "text") {
      if (v && !v->is_string()) Fail("the value is not a text");
      return v ? v->get<std::string>() : std::string();
    }
    if (type == "object" || type == "objects") {
      if (v) Fail("object variables take no value in the document");
      return type == "object" ? BlackboardValue(Ref<GameObject>()) : BlackboardValue(ObjectList{});
    }
    Fail("unknown type \"" + type + "\"");
  }

  // Appends the node and its whole subtree to nodes_ and returns the node's index. A root with
  // children A and C, where A has child B, gives root 0, A 1, B 2, C 3, and the root's children
  // are {1, 3}.
  int ParseNode(const json& j) {
    if (!j.is_object() || !j.contains("type") || !j.at("type").is_string()) Fail("a node needs a \"type\"");
    const std::string type = j.at("type");
    auto kind = Kinds().find(type);
    if (kind == Kinds().end()) Fail("unknown node type \"" + type + "\"");
    // The slot is taken before any child is parsed, so a parent comes before its children and the
    // root is node 0.
    const int index = static_cast<int>(t_.nodes_.size());
    t_.nodes_.emplace_back();
    // Filled as a local and moved in at the end: parsing children grows nodes_, which may
    // reallocate and would leave a reference into it dangling.
    TreeNode node;
    node.kind = kind->second;
    if (j.contains("name")) {
      if (!j.at("name").is_string()) Fail("\"name\" is not a text");
      node.label = j.at("name");
    }
    switch (node.kind) {
      case TreeNodeKind::Sequence:
      case TreeNodeKind::Selector:
        CheckKeys(j, {"type", "name", "children", "reactive"});
        // value() uses the default only when the key is absent; a non-boolean here throws a
        // json::exception, which Parse reports with the library's text instead of a path.
        node.reactive = j.value("reactive", false);
        node.children = ParseChildren(j);
        break;
      case TreeNodeKind::Parallel: {
        CheckKeys(j, {"type", "name", "children", "policy"});
        const std::string policy = j.value("policy", std::string("all"));
        if (policy != "all" && policy != "one") Fail("policy is \"all\" or \"one\"");
        node.succeedOnOne = policy == "one";
        node.children = ParseChildren(j);
        break;
      }
      case TreeNodeKind::Inverter:
      case TreeNodeKind::Repeat:
        if (node.kind == TreeNodeKind::Inverter) {
          CheckKeys(j, {"type", "name", "child"});
        } else {
          CheckKeys(j, {"type", "name", "child", "count", "stopOnFailure"});
          // The order matters: get<int> is reached only for integers, so 2.5 is refused rather
          // than truncated to 2. 0 and -1 are refused too, which leaves -1 to mean that no count
          // was given.
          if (j.contains("count") && (!j.at("count").is_number_integer() || j.at("count").get<int>() < 1))
            Fail("\"count\" is a whole number of at least 1");
          node.count = j.value("count", -1);
          node.stopOnFailure = j.value("stopOnFailure", false);
        }
        if (!j.contains("child")) Fail("needs a \"child\"");
        node.children = {Child(j.at("child"), "child")};
        break;
      case TreeNodeKind::Wait: {
        CheckKeys(j, {"type", "name", "seconds"});
        if (!j.contains("seconds")) Fail("needs \"seconds\"");
        const json& s = j.at("seconds");
        const bool var = s.is_object() && s.size() == 1 && s.contains("var") && s.at("var").is_string();
        if (!var && !(s.is_number() && s.get<float>() >= 0)) Fail("\"seconds\" is a number of at least 0 or {\"var\": name}");
        // Wrapped under its key, so that a literal and a {"var": name} can both be read the way a
        // leaf's parameters are.
        node.params = json{{"seconds", s}};
        break;
      }
      case TreeNodeKind::Condition:
      case TreeNodeKind::Action: {
        CheckKeys(j, {"type", "name", "params"});
        if (node.label.empty()) Fail("a leaf needs the \"name\" of its task");
        node.task = node.label;
        // Looks at the registry as it is at this moment, so leaves must be registered before the
        // tree. Actions and conditions are separate tables: a condition node naming an action is
        // still unknown.
        const bool known = node.kind == TreeNodeKind::Action ? BehaviourTasks::HasAction(node.task)
                                                              : BehaviourTasks::HasCondition(node.task);
        if (!known) Fail("no " + type + " is registered as \"" + node.task + "\"");
        node.params = j.value("params", json::object());
        if (!node.params.is_object()) Fail("\"params\" is not an object");
        break;
      }
    }
    t_.nodes_[index] = std::move(node);
    return index;
  }

  std::vector<int> ParseChildren(const json& j) {
    if (!j.contains("children") || !j.at("children").is_array() || j.at("children").empty())
      Fail("needs a non-empty \"children\" list");
    std::vector<int> out;
    const json& list = j.at("children");
    for (size_t i = 0; i < list.size(); ++i) out.push_back(Child(list[i], "children[" + std::to_string(i) + "]"));
    return out;
  }

  // Extends path_ for the child's subtree and restores it afterwards, so siblings do not pile up:
  // the child of the root's second child reads root.children[1].child. A throw skips the
  // restoring, but by then the message is built.
  int Child(const json& j, const std::string& step) {
    const std::string saved = path_;
    path_ += "." + step;
    const int i = ParseNode(j);
    path_ = saved;
    return i;
  }

  BehaviourTreeAsset& t_;
  std::string path_;
};

// Returns either a complete tree or none: a failure drops the half-filled asset with its last
// reference. The result is handed out as a pointer to const, so holders cannot change the shared
// tree through it.
BehaviourTreeAsset::LoadResult BehaviourTreeAsset::Parse(const json& doc, std::string name) {
  auto tree = std::make_shared<BehaviourTreeAsset>();
  tree->name_ = std::move(name);
  try {
    TreeParser(*tree).Parse(doc);
  } catch (const ParseError& e) {
    return {nullptr, e.message};
  } catch (const json::exception& e) {
    return {nullptr, e.what()};
  }
  return {std::move(tree), {}};
}

BehaviourTreeAsset::LoadResult BehaviourTreeAsset::Register(std::string name, const json& doc) {
  LoadResult r = Parse(doc, name);
  if (!r) {
    Log::Error("behaviour tree \"" + name + "\": " + r.error);
    return r;
  }
  // Replaces a tree of the same name; holders of the old pointer keep the old tree alive. A failed
  // document returns earlier, leaving any previous tree in place.
  Registry()[std::move(name)] = r.tree;
  return r;
}

BehaviourTreeAsset::LoadResult BehaviourTreeAsset::Register(std::string name, std::string_view text) {
  // With exceptions off, bad syntax gives a discarded value, checked next, instead of a throw.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("behaviour tree \"" + name + "\": the document is not valid JSON");
    return {nullptr, "the document is not valid JSON"};
  }
  return Register(std::move(name), doc);
}

BehaviourTreeAsset::Ptr BehaviourTreeAsset::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

// Drops just the registry's references; trees still held elsewhere stay alive.
void BehaviourTreeAsset::Clear() { Registry().clear(); }

}  // namespace engine
