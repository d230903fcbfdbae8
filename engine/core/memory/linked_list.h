// Doubly linked lists threaded through nodes with previous and next fields.
#pragma once

template <class Node>
void QacListAppend(Node* node, Node*& first, Node*& last) {
  node->previous = last;
  node->next = nullptr;
  if (last)
    last->next = node;
  else
    first = node;
  last = node;
}

template <class Node>
void QacListUnlink(Node* node, Node*& first, Node*& last) {
  if (node->previous)
    node->previous->next = node->next;
  else
    first = node->next;
  if (node->next)
    node->next->previous = node->previous;
  else
    last = node->previous;
}
