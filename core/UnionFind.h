#pragma once
// Sets of small numbers joined by union (union-find with path halving), as
// the nets of a board's segments are found.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

class UnionFind {
public:
    // The numbers 0 .. n-1, each a set of its own.
    explicit UnionFind(size_t n = 0) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    // One more number, in a set of its own.
    int add()
    {
        m_parent.push_back(int(m_parent.size()));
        return m_parent.back();
    }
    // The smallest number of i's set.
    int find(int i)
    {
        while (m_parent[size_t(i)] != i) {
            m_parent[size_t(i)] = m_parent[size_t(m_parent[size_t(i)])];
            i = m_parent[size_t(i)];
        }
        return i;
    }
    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a != b)
            m_parent[size_t(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int> m_parent;
};
