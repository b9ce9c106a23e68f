#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstddef>

namespace engine {

// The order of one board's entries kept in memory, so that a rank costs a tree walk instead
// of counting every entry above (which takes SQLite a tenth of a second on a million
// entries). Entries are keyed by score, high to low, then by sequence number, low to high.
class RankIndex {
public:
    struct Key {
        double score;
        long long seq;
    };

    void Insert(Key key) { tree_.insert(key); }
    void Erase(Key key) { tree_.erase(key); }
    // How many entries rank above `key`: its 0-based rank when it is on the board.
    std::size_t Above(Key key) const { return tree_.order_of_key(key); }
    std::size_t Size() const { return tree_.size(); }
    // Exchanges the contents in constant time (the tree has no cheap move).
    void Swap(RankIndex& other) { tree_.swap(other.tree_); }

private:
    struct HigherFirst {
        bool operator()(const Key& a, const Key& b) const {
            return a.score > b.score || (a.score == b.score && a.seq < b.seq);
        }
    };
    __gnu_pbds::tree<Key, __gnu_pbds::null_type, HigherFirst, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        tree_;
};

}  // namespace engine
