// Name-to-word table: a compressed prefix tree with 256 direct slots per
// node and small balanced search trees below the slots. Names are never
// copied; the owners keep the texts alive while they are in the table.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/memory/allocators.h"

// Byte-wise comparison as strcmp gives it; names are short, so an inline
// loop beats the library call.
inline int QacSymbolCompare(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  while (*x && *x == *y) {
    ++x;
    ++y;
  }
  return int(*x) - int(*y);
}

template <class T>
class QacSymbolTable {
 public:
  struct TreeNode {
    const char* key;  // the rest of the name after the slot character
    T value;
    TreeNode* left;
    TreeNode* right;
    // The nodes of the subtree in key order; their number.
    long dumpSubtree(TreeNode** out) {
      long n = 0;
      if (left) n += left->dumpSubtree(out);
      out[n++] = this;
      if (right) n += right->dumpSubtree(out + n);
      return n;
    }
  };
  struct SearchTree {
    long count;
    long rebuildAt;
    TreeNode* root;
    static TreeNode* buildBalanced(TreeNode** nodes, long n) {
      long mid = n / 2;
      TreeNode* r = nodes[mid];
      r->left = mid > 0 ? buildBalanced(nodes, mid) : nullptr;
      long rest = n - mid - 1;
      r->right = rest > 0 ? buildBalanced(nodes + mid + 1, rest) : nullptr;
      return r;
    }
  };
  struct PrefixNode {
    const char* prefix = nullptr;
    long prefixLength = 0;
    void* children[256] = {};
    uint64_t childIsPrefixNode[4] = {};
    long hasValue = 0;
    T value{};
    // The whole text of the name that ends here, so that the prefix can be
    // moved off a removed name's text.
    const char* valueName = nullptr;
    bool isPrefixChild(unsigned c) const { return (childIsPrefixNode[c >> 6] >> (c & 63)) & 1u; }
    void setPrefixChild(unsigned c) { childIsPrefixNode[c >> 6] |= uint64_t(1) << (c & 63); }
  };

  explicit QacSymbolTable(QacAllocator* allocator) : allocator(allocator) {}
  ~QacSymbolTable() { destroy(); }
  QacSymbolTable(const QacSymbolTable&) = delete;
  QacSymbolTable& operator=(const QacSymbolTable&) = delete;

  bool find(const char* name, T* value) const {
    const PrefixNode* node = &root;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(name);
    while (true) {
      for (long i = 0; i < node->prefixLength; ++i)
        if (s[i] != static_cast<unsigned char>(node->prefix[i])) return false;
      s += node->prefixLength;
      unsigned c = *s;
      if (!c) {
        if (!node->hasValue) return false;
        *value = node->value;
        return true;
      }
      ++s;
      void* child = node->children[c];
      if (!child) return false;
      if (node->isPrefixChild(c)) {
        node = static_cast<const PrefixNode*>(child);
        continue;
      }
      const TreeNode* t = static_cast<const SearchTree*>(child)->root;
      const char* rest = reinterpret_cast<const char*>(s);
      while (t) {
        int r = QacSymbolCompare(rest, t->key);
        if (r == 0) {
          *value = t->value;
          return true;
        }
        t = r < 0 ? t->left : t->right;
      }
      return false;
    }
  }

  void insert(const char* name, T value) {
    PrefixNode* node = &root;
    const char* s = name;
    while (true) {
      long h = 0;
      while (h < node->prefixLength && s[h] && s[h] == node->prefix[h]) ++h;
      if (h < node->prefixLength) {
        split(node, h);
        if (!s[h]) {
          setValue(node, value, name);
        } else {
          unsigned c = static_cast<unsigned char>(s[h]);
          node->children[c] = newTree(s + h + 1, value);
        }
        return;
      }
      s += node->prefixLength;
      unsigned c = static_cast<unsigned char>(*s);
      if (!c) {
        setValue(node, value, name);
        return;
      }
      ++s;
      void* child = node->children[c];
      if (!child) {
        node->children[c] = newTree(s, value);
        return;
      }
      if (node->isPrefixChild(c)) {
        node = static_cast<PrefixNode*>(child);
        continue;
      }
      SearchTree* tree = static_cast<SearchTree*>(child);
      TreeNode** link = &tree->root;
      while (*link) link = QacSymbolCompare(s, (*link)->key) <= 0 ? &(*link)->left : &(*link)->right;
      *link = newTreeNode(s, value);
      ++tree->count;
      if (tree->count > 30) {
        convert(node, c, long(s - name));
      } else if (tree->count >= tree->rebuildAt) {
        tree->rebuildAt = tree->count * 133 / 100;
        TreeNode* nodes[31];
        long n = tree->root->dumpSubtree(nodes);
        tree->root = SearchTree::buildBalanced(nodes, n);
      }
      return;
    }
  }

  // The name must be present.
  void remove(const char* name, T) {
    std::vector<PrefixNode*> path;
    std::vector<long> depths;
    PrefixNode* node = &root;
    const char* s = name;
    long depth = 0;
    while (true) {
      path.push_back(node);
      depths.push_back(depth);
      s += node->prefixLength;
      depth += node->prefixLength;
      unsigned c = static_cast<unsigned char>(*s);
      if (!c) {
        node->hasValue = 0;
        node->value = T{};
        node->valueName = nullptr;
        break;
      }
      ++s;
      ++depth;
      if (node->isPrefixChild(c)) {
        node = static_cast<PrefixNode*>(node->children[c]);
        continue;
      }
      SearchTree* tree = static_cast<SearchTree*>(node->children[c]);
      TreeNode** link = &tree->root;
      while (*link) {
        int r = QacSymbolCompare(s, (*link)->key);
        if (r == 0) break;
        link = r < 0 ? &(*link)->left : &(*link)->right;
      }
      TreeNode* found = *link;
      if (!found) return;
      if (found->left && found->right) {
        TreeNode** pl = &found->left;
        while ((*pl)->right) pl = &(*pl)->right;
        TreeNode* pred = *pl;
        found->key = pred->key;
        found->value = pred->value;
        *pl = pred->left;
        freeTreeNode(pred);
      } else {
        *link = found->left ? found->left : found->right;
        freeTreeNode(found);
      }
      if (--tree->count == 0) {
        node->children[c] = nullptr;
        allocator->freeBlock(tree, sizeof(SearchTree));
      }
      break;
    }
    repairPrefixes(path.data(), depths.data(), long(path.size()), name, std::strlen(name));
  }

  QacAllocator* allocator;
  PrefixNode root;

 private:
  void setValue(PrefixNode* node, T value, const char* name) {
    node->hasValue = 1;
    node->value = value;
    node->valueName = name;
  }
  SearchTree* newTree(const char* key, T value) {
    SearchTree* t = new (allocator->allocBlock(sizeof(SearchTree))) SearchTree{1, 9, newTreeNode(key, value)};
    return t;
  }
  TreeNode* newTreeNode(const char* key, T value) {
    return new (allocator->allocBlock(sizeof(TreeNode))) TreeNode{key, value, nullptr, nullptr};
  }
  void freeTreeNode(TreeNode* n) { allocator->freeBlock(n, sizeof(TreeNode)); }
  PrefixNode* newPrefixNode() { return new (allocator->allocBlock(sizeof(PrefixNode))) PrefixNode(); }

  // Keeps the first h characters of n's prefix; the rest moves to a new child.
  void split(PrefixNode* n, long h) {
    PrefixNode* m = newPrefixNode();
    m->prefix = n->prefix + h + 1;
    m->prefixLength = n->prefixLength - h - 1;
    std::memcpy(m->children, n->children, sizeof m->children);
    std::memcpy(m->childIsPrefixNode, n->childIsPrefixNode, sizeof m->childIsPrefixNode);
    m->hasValue = n->hasValue;
    m->value = n->value;
    m->valueName = n->valueName;
    unsigned c = static_cast<unsigned char>(n->prefix[h]);
    n->prefixLength = h;
    std::memset(n->children, 0, sizeof n->children);
    std::memset(n->childIsPrefixNode, 0, sizeof n->childIsPrefixNode);
    n->hasValue = 0;
    n->value = T{};
    n->valueName = nullptr;
    n->children[c] = m;
    n->setPrefixChild(c);
  }

  // The 31 names of the tree under slot c of n (keys at text depth `depth`)
  // become a prefix node.
  void convert(PrefixNode* n, unsigned c, long depth) {
    SearchTree* tree = static_cast<SearchTree*>(n->children[c]);
    TreeNode* nodes[31];
    long count = tree->root->dumpSubtree(nodes);
    allocator->freeBlock(tree, sizeof(SearchTree));
    PrefixNode* p = newPrefixNode();
    n->children[c] = p;
    n->setPrefixChild(c);
    long common = long(std::strlen(nodes[0]->key));
    for (long i = 1; i < count; ++i) {
      long k = 0;
      while (k < common && nodes[i]->key[k] == nodes[0]->key[k]) ++k;
      common = k;
    }
    p->prefix = nodes[0]->key;
    p->prefixLength = common;
    long first = 0;
    if (nodes[0]->key[common] == 0) {
      setValue(p, nodes[0]->value, nodes[0]->key - depth);
      freeTreeNode(nodes[0]);
      first = 1;
    }
    for (long i = first; i < count; ++i) nodes[i]->key += common + 1;
    long i = first;
    while (i < count) {
      unsigned b = static_cast<unsigned char>(nodes[i]->key[-1]);
      long j = i;
      while (j < count && static_cast<unsigned char>(nodes[j]->key[-1]) == b) ++j;
      long k = j - i;
      SearchTree* t = new (allocator->allocBlock(sizeof(SearchTree)))
          SearchTree{k, k >= 9 ? k * 133 / 100 : 9, SearchTree::buildBalanced(nodes + i, k)};
      p->children[b] = t;
      i = j;
    }
  }

  // A surviving text below node (whose prefix starts at text depth `depth`)
  // moved to that depth, or null.
  const char* survivingText(const PrefixNode* node, long depth, const char* removed, std::size_t length) const {
    auto inRemoved = [&](const char* p) { return p >= removed && p <= removed + length; };
    if (node->hasValue && node->valueName && !inRemoved(node->valueName)) return node->valueName + depth;
    long childDepth = depth + node->prefixLength + 1;
    for (unsigned c = 1; c < 256; ++c) {
      void* child = node->children[c];
      if (!child) continue;
      if (node->isPrefixChild(c)) {
        const char* t = survivingText(static_cast<const PrefixNode*>(child), childDepth, removed, length);
        if (t) return t - (childDepth - depth);
      } else {
        const TreeNode* r = static_cast<const SearchTree*>(child)->root;
        if (r) return r->key - (childDepth - depth);
      }
    }
    return nullptr;
  }

  void repairPrefixes(PrefixNode** path, const long* depths, long n, const char* removed, std::size_t length) {
    for (long i = 0; i < n; ++i) {
      PrefixNode* d = path[i];
      if (!d->prefixLength || d->prefix < removed || d->prefix > removed + length) continue;
      const char* t = survivingText(d, depths[i], removed, length);
      if (t) {
        d->prefix = t;
      } else {
        d->prefix = nullptr;
        d->prefixLength = 0;
      }
    }
  }

  void freeTree(TreeNode* t) {
    if (!t) return;
    freeTree(t->left);
    freeTree(t->right);
    freeTreeNode(t);
  }

  void destroy() {
    long capacity = 1, size = 0;
    PrefixNode** stack = static_cast<PrefixNode**>(allocator->allocBlock(sizeof(PrefixNode*) * capacity));
    stack[size++] = &root;
    while (size > 0) {
      PrefixNode* n = stack[--size];
      for (unsigned c = 0; c < 256; ++c) {
        void* child = n->children[c];
        if (!child) continue;
        if (n->isPrefixChild(c)) {
          if (size == capacity) {
            PrefixNode** grown = static_cast<PrefixNode**>(allocator->allocBlock(sizeof(PrefixNode*) * capacity * 2));
            std::memcpy(grown, stack, sizeof(PrefixNode*) * std::size_t(capacity));
            allocator->freeBlock(stack, sizeof(PrefixNode*) * capacity);
            stack = grown;
            capacity *= 2;
          }
          stack[size++] = static_cast<PrefixNode*>(child);
        } else {
          SearchTree* t = static_cast<SearchTree*>(child);
          freeTree(t->root);
          allocator->freeBlock(t, sizeof(SearchTree));
        }
        n->children[c] = nullptr;
      }
      if (n != &root) allocator->freeBlock(n, sizeof(PrefixNode));
    }
    allocator->freeBlock(stack, sizeof(PrefixNode*) * capacity);
  }
};
