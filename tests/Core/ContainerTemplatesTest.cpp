/*
 * Exercises the two linked lists, the node pool and the growing vector of the framework. Lists are
 * filled with addresses inside one static array, and Contents turns a list back into the indices,
 * so an expected order can be written as plain numbers. Many tests insert again after a removal,
 * because a wrong tail or count shows up there. Misuse is checked through an AssertionRecorder
 * created before the bad call: the report must name the expected check, and the container must be
 * unchanged afterwards. The two lists treat an iterator differently after RemoveAt, so a loop
 * written for one does not suit the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Foundation/LinkedList.h"
#include "Core/Foundation/LinkedListTemplate.h"
#include "Core/Foundation/NodePool.h"
#include "Core/Foundation/VectorTemplate.h"
#include "support/AssertionRecorder.h"

using namespace NSRavlin;

namespace {

// Elements are pointers, as in every list of the framework.
int gItems[200];
// The address serves as the element's identity and i must stay below 200; subtracting gItems gives
// i back.
int* Item(int i) { return &gItems[i]; }

// In this list the element is fetched through the list, with GetAt(it); in the overload below the
// iterator is dereferenced itself.
std::vector<int> Contents(const CLinkedListTemplate<int*>& list) {
  std::vector<int> out;
  for (CLinkedListTemplate<int*>::Iterator it(&list); !it.IsAtEnd(); it++) out.push_back(int(list.GetAt(it) - gItems));
  return out;
}

std::vector<int> Contents(const CLinkedList<int*>& list) {
  std::vector<int> out;
  for (auto it = list.GetStartIterator(); !it.IsAtEnd(); it++) out.push_back(int(*it - gItems));
  return out;
}

// The caller owns the returned list; the tests put it in a unique_ptr at once.
CLinkedListTemplate<int*>* NewList(std::initializer_list<int> items) {
  auto* list = new CLinkedListTemplate<int*>;
  for (int i : items) list->TailInsert(Item(i));
  return list;
}

}  // namespace

// ------------------------------------------------ CLinkedListTemplate

TEST(LinkedListTemplateTest, InsertionsKeepHeadAndTail) {
  CLinkedListTemplate<int*> list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.CountItems(), 0u);
  list.InsertAtIndex(0, Item(5));
  EXPECT_EQ(list.GetHead(), Item(5));
  list.TailInsert(Item(7));
  list.HeadInsert(Item(1));
  list.InsertAtIndex(3, Item(9));  // index equal to the count appends
  // Goes in front of the element that had index 2, so 1, 5, 7, 9 becomes 1, 5, 6, 7, 9.
  list.InsertAtIndex(2, Item(6));
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 5, 6, 7, 9}));
  EXPECT_EQ(list.GetAtIndex(4), Item(9));
  list.TailInsert(Item(10));  // the tail moved along with InsertAtIndex
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 5, 6, 7, 9, 10}));

  list.HeadRemove();
  // Without its head the list is 5, 6, 7, 9, 10, so index 4 is the tail, 10, and index 1 is then
  // 6.
  list.RemoveAtIndex(4);
  list.RemoveAtIndex(1);
  EXPECT_EQ(Contents(list), (std::vector<int>{5, 7, 9}));
  // The old tail has been removed, so this works only if the tail went back to 9.
  list.TailInsert(Item(11));
  EXPECT_EQ(Contents(list), (std::vector<int>{5, 7, 9, 11}));
}

TEST(LinkedListTemplateTest, RemoveAtInALoop) {
  // Without advancing, every element goes.
  std::unique_ptr<CLinkedListTemplate<int*>> list(NewList({1, 2, 3, 4}));
  // RemoveAt moves the iterator on to the following element, which is why the loop below needs no
  // step of its own.
  CLinkedListTemplate<int*>::Iterator it(list.get());
  while (!it.IsAtEnd()) list->RemoveAt(it);
  EXPECT_TRUE(list->IsEmpty());
  EXPECT_TRUE(it.IsAtEnd());
  // An emptied list must have let go of its old tail, or this element would be attached to a
  // removed node.
  list->TailInsert(Item(8));
  EXPECT_EQ(Contents(*list), (std::vector<int>{8}));

  // Advancing after each removal skips every second element.
  list.reset(NewList({1, 2, 3, 4, 5}));
  CLinkedListTemplate<int*>::Iterator skip(list.get());
  while (!skip.IsAtEnd()) {
    list->RemoveAt(skip);
    // Removing the last element already puts the iterator at the end, and stepping beyond that is
    // reported. For 1 to 5: 1 goes, 2 is skipped, 3 goes, 4 is skipped, 5 goes.
    if (!skip.IsAtEnd()) skip.GetNext();
  }
  EXPECT_EQ(Contents(*list), (std::vector<int>{2, 4}));
  list->TailInsert(Item(6));  // the last node was removed: the tail follows
  EXPECT_EQ(Contents(*list), (std::vector<int>{2, 4, 6}));
}

TEST(LinkedListTemplateTest, InsertAtFollowsTheIterator) {
  std::unique_ptr<CLinkedListTemplate<int*>> list(NewList({1, 3}));
  CLinkedListTemplate<int*>::Iterator it(list.get());
  // After InsertAt the iterator stands on the new element, not on the one it pointed to before.
  list->InsertAt(it, Item(0));  // at the start: new head
  EXPECT_EQ(list->GetAt(it), Item(0));
  // Two steps, from the new 0 over 1 to 3.
  it.GetNext();
  it.GetNext();
  list->InsertAt(it, Item(2));  // before 3
  EXPECT_EQ(list->GetAt(it), Item(2));
  it++;
  it++;
  ASSERT_TRUE(it.IsAtEnd());
  list->InsertAt(it, Item(4));  // at the end: appended
  EXPECT_EQ(list->GetAt(it), Item(4));
  EXPECT_EQ(Contents(*list), (std::vector<int>{0, 1, 2, 3, 4}));

  CLinkedListTemplate<int*> empty;
  // In an empty list the start is also the end, so this insertion has to set the head and move the
  // iterator onto the new element.
  CLinkedListTemplate<int*>::Iterator first(&empty);
  empty.InsertAt(first, Item(7));
  EXPECT_EQ(empty.GetHead(), Item(7));
  EXPECT_EQ(empty.GetAt(first), Item(7));
}

TEST(LinkedListTemplateTest, Searches) {
  std::unique_ptr<CLinkedListTemplate<int*>> list(NewList({4, 5, 4}));
  uint32_t index = 1234;
  // The 4 is stored twice; the search stops at the first one.
  EXPECT_TRUE(list->FindIndex(Item(4), &index));
  EXPECT_EQ(index, 0u);
  EXPECT_TRUE(list->FindIndex(Item(5), &index));
  EXPECT_EQ(index, 1u);
  // A failed search in a filled list overwrites the index with 666, so callers must go by the
  // return value.
  EXPECT_FALSE(list->FindIndex(Item(9), &index));
  EXPECT_EQ(index, 666u);

  int** where = nullptr;
  EXPECT_TRUE(list->FindPtr(Item(5), &where));
  ASSERT_NE(where, nullptr);
  *where = Item(6);  // the address is the stored element itself
  EXPECT_EQ(Contents(*list), (std::vector<int>{4, 6, 4}));
  EXPECT_FALSE(list->FindPtr(Item(5), &where));
  EXPECT_EQ(where, nullptr);

  // An empty list behaves differently: the searches return false and leave the output as it was,
  // here 1234 and the marker address. That address is just a recognisable value and is never
  // followed.
  CLinkedListTemplate<int*> empty;
  index = 1234;
  where = reinterpret_cast<int**>(&index);
  EXPECT_FALSE(empty.FindIndex(Item(1), &index));
  EXPECT_EQ(index, 1234u);
  EXPECT_FALSE(empty.FindPtr(Item(1), &where));
  EXPECT_EQ(where, reinterpret_cast<int**>(&index));
}

TEST(LinkedListTemplateTest, MisuseIsReportedAndHarmless) {
  struct Case {
    // Text expected in the report, which pins down the exact check that fired. It has to be
    // changed together with the position given in that assertion.
    const char* line;
    void (*misuse)(CLinkedListTemplate<int*>& list);
  } cases[] = {
      {"LinkedListTemplate, line 268", [](CLinkedListTemplate<int*>& l) { EXPECT_EQ(l.GetHead(), nullptr); }},
      {"LinkedListTemplate, line 256", [](CLinkedListTemplate<int*>& l) { l.HeadRemove(); }},
      {"LinkedListTemplate, line 407", [](CLinkedListTemplate<int*>& l) { l.RemoveAtIndex(0); }},
      {"LinkedListTemplate, line 426", [](CLinkedListTemplate<int*>& l) { l.GetAtIndex(0); }},
      {"LinkedListTemplate, line 336",
       [](CLinkedListTemplate<int*>& l) {
         CLinkedListTemplate<int*>::Iterator it(&l);
         l.RemoveAt(it);
       }},
      {"LinkedListTemplate, line 365",
       [](CLinkedListTemplate<int*>& l) {
         CLinkedListTemplate<int*>::Iterator it(&l);
         l.GetAt(it);
       }},
  };
  for (const auto& c : cases) {
    // A new recorder and a new list for each case, so an earlier report cannot satisfy a later
    // one.
    testsupport::AssertionRecorder rec;
    CLinkedListTemplate<int*> empty;
    c.misuse(empty);
    EXPECT_TRUE(rec.Contains(c.line)) << c.line;
    EXPECT_TRUE(empty.IsEmpty());
  }

  testsupport::AssertionRecorder rec;
  std::unique_ptr<CLinkedListTemplate<int*>> list(NewList({1, 2}));
  // With two elements, inserting accepts index 0 to 2, while removing and reading accept 0 and 1.
  list->InsertAtIndex(3, Item(9));
  EXPECT_TRUE(rec.Contains("line 395"));
  list->RemoveAtIndex(2);
  EXPECT_TRUE(rec.Contains("line 413"));
  EXPECT_EQ(list->GetAtIndex(2), nullptr);
  EXPECT_TRUE(rec.Contains("line 432"));
  CLinkedListTemplate<int*>::Iterator it(list.get());
  // Two steps reach the end; the third is reported and leaves the iterator there, where RemoveAt
  // and GetAt then refuse it.
  it++;
  it++;
  it++;
  EXPECT_TRUE(rec.Contains("line 182"));
  list->RemoveAt(it);
  EXPECT_TRUE(rec.Contains("line 340"));
  list->GetAt(it);
  EXPECT_TRUE(rec.Contains("line 369"));
  // An iterator without a list is reported when it is made and again when asked for its end, but
  // it answers true, so a loop over it stops at once.
  CLinkedListTemplate<int*>::Iterator none(nullptr);
  EXPECT_TRUE(rec.Contains("line 170"));
  EXPECT_TRUE(none.IsAtEnd());
  EXPECT_TRUE(rec.Contains("line 195"));
  EXPECT_EQ(Contents(*list), (std::vector<int>{1, 2}));
}

// ------------------------------------------------- CLinkedList, CNodePool

TEST(LinkedListTest, EmptyList) {
  CLinkedList<int*> list(64);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.CountObjects(), 0u);
  EXPECT_TRUE(list.GetStartIterator().IsAtEnd());

  testsupport::AssertionRecorder rec;
  // On an empty list both removals report and return null.
  EXPECT_EQ(list.RemoveHead(), nullptr);
  EXPECT_TRUE(rec.Contains("LinkedList, line 353"));
  EXPECT_EQ(list.RemoveTail(), nullptr);
  EXPECT_TRUE(rec.Contains("LinkedList, line 363"));
  auto it = list.GetStartIterator();
  list.RemoveAt(it);
  EXPECT_TRUE(rec.Contains("LinkedList, line 425"));
  EXPECT_TRUE(list.IsEmpty());
}

TEST(LinkedListTest, QueueOrder) {
  CLinkedList<int*> list(4);
  for (int i = 0; i < 10; ++i) list.InsertAtTail(Item(i));
  EXPECT_EQ(list.CountObjects(), 10u);
  EXPECT_EQ(list.RemoveHead(), Item(0));
  EXPECT_EQ(list.RemoveTail(), Item(9));
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  while (!list.IsEmpty()) list.RemoveHead();
  // The list was emptied from the head, so this insertion has to set head and tail afresh.
  list.InsertAtTail(Item(42));
  EXPECT_EQ(Contents(list), (std::vector<int>{42}));
}

TEST(LinkedListTest, RemoveCurrentThenAdvance) {
  CLinkedList<int*> list(64);
  for (int i = 0; i < 6; ++i) list.InsertAtTail(Item(i));
  // Remove the odd ones while walking.
  for (auto it = list.GetStartIterator(); !it.IsAtEnd(); it++) {
    // Here RemoveAt leaves the iterator at the removed place, and the loop's it++ goes on to the
    // next element. No element is skipped, unlike in CLinkedListTemplate.
    if ((*it - gItems) % 2 == 1) list.RemoveAt(it);
  }
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 2, 4}));
  // Remove everything while walking.
  for (auto it = list.GetStartIterator(); !it.IsAtEnd(); it++) list.RemoveAt(it);
  EXPECT_TRUE(list.IsEmpty());

  list.InsertAtTail(Item(1));
  auto it = list.GetStartIterator();
  list.RemoveAt(it);
  EXPECT_TRUE(list.IsEmpty());
  // Not at the end yet, although the list is empty: the iterator has to be advanced first, and
  // reading it before that is reported.
  EXPECT_FALSE(it.IsAtEnd());
  {
    testsupport::AssertionRecorder rec;
    *it;  // the element is gone
    EXPECT_TRUE(rec.Contains("LinkedList, line 212"));
  }
  {
    // Removing the same element twice is refused.
    CLinkedList<int*> two(64);
    two.InsertAtTail(Item(1));
    two.InsertAtTail(Item(2));
    auto first = two.GetStartIterator();
    two.RemoveAt(first);
    testsupport::AssertionRecorder rec;
    // The iterator still stands at the removed element; a second removal must not take the 2
    // behind it.
    two.RemoveAt(first);
    EXPECT_TRUE(rec.Contains("LinkedList, line 427"));
    EXPECT_EQ(Contents(two), (std::vector<int>{2}));
  }
  it++;
  EXPECT_TRUE(it.IsAtEnd());

  testsupport::AssertionRecorder rec;
  // Already at the end, so another step is reported.
  it++;
  EXPECT_TRUE(rec.Contains("LinkedList, line 220"));
  CLinkedList<int*> other(64);
  other.InsertAtTail(Item(3));
  list.InsertAtTail(Item(4));
  // The iterator belongs to another list. The call is refused and both lists keep their element.
  list.RemoveAt(other.GetStartIterator());
  EXPECT_TRUE(rec.Contains("LinkedList, line 426"));
  EXPECT_EQ(other.CountObjects(), 1u);
  EXPECT_EQ(list.CountObjects(), 1u);
}

TEST(LinkedListTest, CopiedIteratorKeepsItsPlace) {
  CLinkedList<int*> list(64);
  for (int i = 0; i < 3; ++i) list.InsertAtTail(Item(i));
  auto it = list.GetStartIterator();
  it++;
  // The copy has its own position, so the step below moves the original alone.
  auto copy = it;
  it++;
  EXPECT_EQ(*copy, Item(1));
  EXPECT_EQ(*it, Item(2));
}

TEST(NodePoolTest, GrowsByBlocksAndReusesFreedNodes) {
  struct SNode {
    SNode* fSucc = nullptr;
    int fValue = 0;
  };
  CNodePool<SNode> pool(64);
  EXPECT_EQ(pool.GetAllocatedNodes(), 0u);
  std::vector<SNode*> nodes;
  // Exactly one block of 64, which leaves no free node.
  for (int i = 0; i < 64; ++i) nodes.push_back(pool.AllocNode());
  EXPECT_EQ(pool.GetAllocatedNodes(), 64u);
  EXPECT_EQ(pool.GetFreeNodes(), 0u);
  nodes.push_back(pool.AllocNode());  // the 65th takes a second block
  EXPECT_EQ(pool.GetAllocatedNodes(), 128u);
  // Two blocks of 64 less the 65 nodes in use.
  EXPECT_EQ(pool.GetFreeNodes(), 63u);

  SNode* freed = nodes[10];
  pool.FreeNode(freed);
  EXPECT_EQ(pool.AllocNode(), freed);  // reused before anything else
  EXPECT_EQ(pool.GetAllocatedNodes(), 128u);

  // Every node is distinct and writable (the sanitizer watches the rest).
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->fValue = int(i);
  // Checked in a second pass after all the writes, so two nodes sharing memory would show as a
  // wrong value.
  for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->fValue, int(i));

  // Gives back the blocks themselves; the pointers in nodes must not be used after this.
  pool.FreeAll();
  EXPECT_EQ(pool.GetAllocatedNodes(), 0u);
  EXPECT_EQ(pool.GetFreeNodes(), 0u);

  testsupport::AssertionRecorder rec;
  // A block size of 0 is reported, yet the pool still hands out a node.
  CNodePool<SNode> zero(0);
  EXPECT_TRUE(rec.Contains("NodePool, line 20"));
  EXPECT_NE(zero.AllocNode(), nullptr);
  pool.FreeNode(nullptr);
  EXPECT_TRUE(rec.Contains("NodePool, line 51"));
  // A node on the stack, which the pool never handed out; it has nothing allocated at this point,
  // so the return is reported.
  SNode stray;
  pool.FreeNode(&stray);
  EXPECT_TRUE(rec.Contains("NodePool, line 63"));
}

TEST(LinkedListTest, ManyElementsAcrossBlocks) {
  CLinkedList<int*> list(64);
  // 150 elements are more than two blocks of 64. The later rounds refill a list that was emptied
  // from its head, and order and count must still hold.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 150; ++i) list.InsertAtTail(Item(i));
    EXPECT_EQ(list.CountObjects(), 150u);
    for (int i = 0; i < 150; ++i) ASSERT_EQ(list.RemoveHead(), Item(i));
    EXPECT_TRUE(list.IsEmpty());
  }
}

// ----------------------------------------------------------------- CVector

TEST(VectorTest, GrowsInStepsOfSixteen) {
  CVector<short> v;
  EXPECT_EQ(v.GetAllocatedCount(), 16u);
  // Inserting before the index equal to the count appends.
  for (short i = 0; i < 16; ++i) v.InsertBefore(v.GetCount(), i);
  EXPECT_EQ(v.GetAllocatedCount(), 16u);
  v.InsertBefore(16, 16);
  EXPECT_EQ(v.GetAllocatedCount(), 32u);
  EXPECT_EQ(v.GetCount(), 17u);
  for (short i = 0; i < 17; ++i) EXPECT_EQ(v.GetAt(i), i);
  // RemoveAll also returns to the starting capacity of 16 instead of keeping the 32.
  v.RemoveAll();
  EXPECT_EQ(v.GetCount(), 0u);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(v.GetAllocatedCount(), 16u);
}

TEST(VectorTest, InsertRemoveAndAppend) {
  CVector<std::string> v;
  v.InsertBefore(0, "b");
  v.InsertBefore(0, "a");
  // The first argument is how many copies of the value to add.
  v.Append(3, "z");
  EXPECT_EQ(v.GetCount(), 5u);
  for (uint32_t i = 2; i < 5; ++i) EXPECT_EQ(v.GetAt(i), "z");
  // a, b, z, z, z becomes a, b, c, z, z, z. Removing index 0 moves all others down, so index 4 is
  // then the last z.
  v.InsertBefore(2, "c");
  v.RemoveAt(0);
  v.RemoveAt(4);
  std::vector<std::string> got;
  for (uint32_t i = 0; i < v.GetCount(); ++i) got.push_back(v.GetAt(i));
  EXPECT_EQ(got, (std::vector<std::string>{"b", "c", "z", "z"}));
  // GetAt returns a reference, so the stored element can be assigned through it.
  v.GetAt(1) = "changed";
  EXPECT_EQ(v.GetAt(1), "changed");
}

TEST(VectorTest, CopiesAreDeep) {
  CVector<std::string> v;
  for (int i = 0; i < 20; ++i) v.InsertBefore(v.GetCount(), std::to_string(i));
  CVector<std::string> copy(v);
  EXPECT_EQ(copy.GetCount(), 20u);
  // The 20 elements are rounded up to the next multiple of 16.
  EXPECT_EQ(copy.GetAllocatedCount(), 32u);
  copy.GetAt(0) = "x";
  EXPECT_EQ(v.GetAt(0), "0");

  CVector<std::string> empty;
  CVector<std::string> emptyCopy(empty);
  // Copying an empty vector allocates nothing, while a newly made one starts with 16; the first
  // insertion then has to allocate.
  EXPECT_EQ(emptyCopy.GetAllocatedCount(), 0u);
  emptyCopy.InsertBefore(0, "first");
  EXPECT_EQ(emptyCopy.GetAllocatedCount(), 16u);

  // Elements that own storage themselves: a copy of their raw bytes would make both rows share one
  // buffer, and changing one would change the other.
  CVector<CVector<std::string>> rows;
  rows.Append(2, v);
  rows.GetAt(1).RemoveAt(0);
  EXPECT_EQ(rows.GetAt(0).GetCount(), 20u);
  EXPECT_EQ(rows.GetAt(1).GetCount(), 19u);
  CVector<CVector<std::string>> assigned;
  assigned = rows;
  assigned.GetAt(0).RemoveAll();
  EXPECT_EQ(rows.GetAt(0).GetCount(), 20u);

  // Dispose goes further than RemoveAll and gives up all storage, but the vector can still be
  // used.
  v.Dispose();
  EXPECT_EQ(v.GetCount(), 0u);
  EXPECT_EQ(v.GetAllocatedCount(), 0u);
  v.InsertBefore(0, "again");
  EXPECT_EQ(v.GetAt(0), "again");
}

TEST(VectorTest, MisuseIsReportedAndHarmless) {
  testsupport::AssertionRecorder rec;
  CVector<short> v;
  v.GetAt(0);
  EXPECT_TRUE(rec.Contains("VectorTemplate, line 206"));
  v.RemoveAt(0);
  EXPECT_TRUE(rec.Contains("VectorTemplate, line 273"));
  v.Append(0, 1);
  EXPECT_TRUE(rec.Contains("VectorTemplate, line 248"));
  // Leaves two elements, so index 2 is the first bad one for GetAt and RemoveAt, and 3 is the
  // first for InsertBefore.
  v.Append(2, 7);
  v.GetAt(2);
  EXPECT_TRUE(rec.Contains("VectorTemplate, line 207"));
  v.InsertBefore(3, 1);
  EXPECT_TRUE(rec.Contains("VectorTemplate, line 221"));
  v.RemoveAt(2);
  EXPECT_TRUE(rec.Contains("VectorTemplate, line 274"));
  // Zero has a check of its own, apart from the one for a size below the count.
  v.Resize(0);
  EXPECT_TRUE(rec.Contains("VectorTemplate, line 389"));
  v.Resize(1);  // fewer than the 2 elements: refused
  EXPECT_TRUE(rec.Contains("VectorTemplate, line 390"));
  EXPECT_EQ(v.GetCount(), 2u);
  EXPECT_EQ(v.GetAt(1), 7);
  // Rounded up to 3 * 16 = 48, with the elements kept.
  v.Resize(40);
  EXPECT_EQ(v.GetAllocatedCount(), 48u);
  EXPECT_EQ(v.GetAt(0), 7);
}
