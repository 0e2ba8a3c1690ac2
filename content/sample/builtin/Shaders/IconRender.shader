{
  "name": "RenderTexture/IconRender",
  "properties": [
    {"name": "_MainTex", "type": "texture"},
    {"name": "_DrawRect", "type": "vector", "default": [0, 0, 1, 1]}
  ]
}
